#pragma once

#include "records/Records.h"
#include "ui/board/CardActions.h"

#include <QString>
#include <optional>

class MenuManagement;

namespace kit {
class Element;
class Panel;
} // namespace kit
namespace platform {
struct Services;
}

namespace board {

// What the bearer does to one transfer from the board, and the two reason panels it opens: start
// (after a question), postpone and cancel (each on a panel with the transfer in full and a
// reason), resume, and going on with the walk. A confirmation acts only on a transfer still the
// bearer's by the newest record held, and a refresh that takes the transfer away closes what was
// open on it. The panels are the board's "pnlPausar" and "pnlCancelar"; the handlers keep the
// board's names (MenuManagement.btnPausarTrasladoOk ...).
class ReasonPanels final : public CardActions {
public:
    ReasonPanels(platform::Services &services, kit::Element &root, MenuManagement &board);

    // Start.
    void onBtnComenzar(int position) override;
    void onComenzarOk();
    void onBtnContinuar() override;
    // Postpone.
    void btnPausarTraslado(qint32 idTraslado) override;
    void btnPausarTrasladoOk();
    void btnPausarTrasladoVolver();
    void postergadoFinal();
    // Resume: the state to go back to comes from the service (onReanudarOk), or is not found.
    void btnReanudarTraslado(qint32 idTraslado) override;
    void btnReanudarTrasladoOK();
    void onReanudarOk(qint32 idEstado);
    void onReanudarSinPausa();
    // Cancel.
    void btnCancelarTraslado(qint32 idTraslado) override;
    void btnCancelarTrasladoOk();
    void btnCancelarTrasladoVolver();
    void canceladoFinal();

    // The transfer in progress was found by a rebuild: a panel not open, or open on it, shows it.
    void showInProgress(qint32 idTraslado);
    // Why the board can no longer act on the transfer by the newest record held: it has left
    // the bearer's open transfers, or (startsIt) another one is in progress. None when it can.
    std::optional<QString> whyNotActionable(qint32 idTraslado, bool startsIt) const;
    // After each rebuild: what is open on a transfer now gone closes, and the bearer is told.
    void closeWhatIsGone();
    void watchOpenOn(qint32 idTraslado, const QString &title) override;
    // The end of a session: nothing is open any more.
    void closeAll();
    // The leg the detail panel shows: the sites it goes from and to now.
    qint32 origenActual() const { return m_origenActual; }
    qint32 destinoActual() const { return m_destinoActual; }

private:
    void populateTraslado(kit::Panel *panel);
    void fillTraslado(kit::Panel *panel, const records::Ref<records::Traslado> &traslado);
    void setLeg(const records::Traslado &traslado, const records::RefList<records::TrasladoDestino> &destinos);
    void openReasonPanel(kit::Panel *panel, const QString &clase, qint32 idTraslado);
    std::optional<QString> reasonOf(kit::Panel *panel, const QString &refusal);
    void closeReasonPanel(kit::Panel *panel);
    records::Ref<records::Traslado> trasladoTmp() const;
    void recordObservation(const records::Traslado &traslado, qint32 idTipoObservacion, const QString &text);
    // At a confirmation: true when the board may act; otherwise nothing is written, and the
    // bearer is told why and taken back to the board.
    bool stillActionable(qint32 idTraslado, bool startsIt);
    void showUnavailable(const QString &why);
    void backToBoard();

    platform::Services &m_services;
    MenuManagement &m_board;
    kit::Panel *m_pnlPausar;
    kit::Panel *m_pnlCancelar;
    qint32 m_trasladoTmp = 0; // the transfer the last question or panel was opened on
    qint32 m_panelOn = 0;     // the transfer of the reason panel open and not yet confirmed
    struct OpenOn {
        qint32 idTraslado = 0;
        QString title;
    } m_dialogOn; // the board's question or notice about a transfer, while it may be up
    records::Ref<records::Sitio> m_origen, m_destino;
    qint32 m_origenActual = 0, m_destinoActual = 0;
};

} // namespace board
