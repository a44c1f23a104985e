#pragma once

#include "data/ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "records/Records.h"
#include "ui/board/NewTransfers.h"
#include "ui/shell/BoardShell.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Registry;
class Element;
class Panel;
class Label;
class Image;
class Button;
class Container;
class ScrollBar;
} // namespace kit

namespace data {
class GenericDataManagement;
}
namespace store {
class Storage;
}

namespace shell {
class MenuBack;
}

namespace board {
struct TransferView;
class BoardCards;
class BoardStatus;
class ReasonPanels;
class BoardChat;
class BoardRefresh;
class BoardTabs;
} // namespace board

// The board: the bearer's main screen once logged in. It builds the layout, holds the header,
// decides what the title button does from the menu name that every screen sets when it comes to
// the front, and answers the other screens and the data service; the work is done by its parts:
// the tabs (BoardTabs), the cards (BoardCards), what the bearer does to a transfer (ReasonPanels),
// the status and the shift (BoardStatus), the refresh (BoardRefresh) and the chat (BoardChat).
class MenuManagement : public platform::Registered<MenuManagement>,
                       public data::BoardCalls,
                       public shell::BoardShell {
public:
    MenuManagement(platform::Services &services, kit::Registry &registry, store::Storage &storage);
    ~MenuManagement() override;

    // Shell and tabs.
    void init() override;
    void setMenuActual(const QString &name) override;
    QString getMenuActual() const override { return _menuActual; }
    void onBtnTitle();
    // The tabs (BoardTabs): which list the cards show.
    board::BoardTabs &tabs() const { return *m_tabs; }
    void clearTrasladoEnCurso() override;
    void populateGrid() override;

    // The cards (BoardCards) and what the bearer does to a transfer from them (ReasonPanels).
    board::BoardCards &cards() const { return *m_cards; }
    board::ReasonPanels &panels() const { return *m_panels; }
    // The transfer in progress, as the board's actions start, resume or end one.
    void setTrasladoEnCurso(const records::Ref<records::Traslado> &traslado);

    // Bearer status and shift (BoardStatus); the logout ends the session on the board.
    board::BoardStatus &status() const { return *m_status; }
    void setEstadoCamillero(bool estado) override;
    void setEstadoTraslado(const QString &estado) override;
    void logout() override;

    // The refresh routine and the footer's clock (BoardRefresh).
    board::BoardRefresh &refresh() const { return *m_refresh; }
    void StartRefresh() override;

    // The chat (BoardChat), with its buttons' handlers.
    board::BoardChat &chat() const { return *m_chat; }

    // Calls from the data service.
    void onReanudarOk(qint32 idEstado) override;
    void onReanudarSinPausa() override;
    records::Ref<records::Traslado> trasladoEnCurso() const override { return _trasladoEnCurso; }
    void showMensajesRecibidos(qint32 count) override;
    void onMensajesOk(const records::RefList<records::Mensaje> &batch, qint32 unreadBefore) override;
    void trasladosDescargados() override;
    void trasladosWhileWalking(const records::RefList<records::Traslado> &answer) override;

    // The layout, under the root element "MenuManagement" (shown while a bearer is logged in).
    kit::Element *root() const { return m_root.get(); }

private:
    // The sound of a new assignment.
    static inline const QString soundNuevo = QStringLiteral("nuevo");

    void build();
    // The transfer in progress among the bearer's open ones, while the other tab is shown.
    void findTrasladoEnCurso(data::GenericDataManagement &service);

    kit::Panel *pnlLogin() const; // the login controller's panel
    // The service's word that a transfer has ended (a 409 to one of its writes, or the walk's
    // light load), which ends the walk, nothing written, with the reason.
    void onSuperseded(qint32 idTraslado, const QByteArray &body);
    void endTransferByService(qint32 idTraslado, const records::Traslado *record, const QString &why);
    void setTitleHome();
    void followTransferFates();
    void closeSessionPanels();
    void alertNewTransfers(kit::Element *newCard);
    records::Ref<records::UsuarioCamillero> login() const;

    platform::Services &m_services;
    kit::Registry &m_registry;
    store::Storage &m_storage;
    std::unique_ptr<kit::Element> m_root;
    QMetaObject::Connection m_superseded;
    board::NewTransfers m_newTransfers;
    std::unique_ptr<board::BoardCards> m_cards;
    std::unique_ptr<board::BoardStatus> m_status;
    std::unique_ptr<board::ReasonPanels> m_panels;
    std::unique_ptr<board::BoardRefresh> m_refresh;
    std::unique_ptr<board::BoardChat> m_chat;
    std::unique_ptr<board::BoardTabs> m_tabs;

    // The layout's elements the board itself fills.
    kit::Panel *pnlMenu = nullptr;
    kit::Label *lblTitleEncabezado = nullptr;
    kit::Image *imgBtnTitle = nullptr;
    kit::Container *pnlContent = nullptr;

    // Own state; the transfer in progress is read and cleared by the other screens.
    QString _menuActual = QStringLiteral("menu");
    std::vector<kit::Element *> _go;
    records::Ref<records::Traslado> _trasladoEnCurso;
    // Transfers assigned since the last rebuild: the next one plays the alert and shows the first.
    std::vector<qint32> _nuevos;
};
