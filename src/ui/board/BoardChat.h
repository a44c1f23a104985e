#pragma once

#include "records/Records.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Element;
class Image;
class Panel;
class Container;
class ScrollBar;
} // namespace kit

namespace platform {
class Clock;
}

namespace shell {
class BoardShell;
class MenuBack;
} // namespace shell

namespace board {

// The chat with the console over the board: its panel, the bubbles of each downloaded batch, the
// unread badges of the footer's and the header's chat buttons, opening and closing it, and sending
// a message. Its elements stand under the board's root with the names the layout gives them
// (pnlChat, contenedorMensajes, scrollMensajes); it binds the chat buttons' handlers itself.
class BoardChat {
public:
    // Builds the chat's elements under `root`, which already holds the two chat buttons
    // ("pnlMenu/pnlPie/btnChat", "btnChatEncabezado") with their badges.
    BoardChat(const platform::Clock &clock, shell::BoardShell &board, kit::Element &root);
    ~BoardChat();
    BoardChat(const BoardChat &) = delete;
    BoardChat &operator=(const BoardChat &) = delete;

    void open();  // MenuManagement.onBtnChat
    void close(); // the chat's menu's back
    void send();  // MenuManagement.btnEnviar
    // The unread count on both badges; none shown at 0.
    void showUnread(qint32 count);
    // A downloaded batch: its bubbles, under a fresh separator; read at once while the chat is open.
    void showBatch(const records::RefList<records::Mensaje> &batch, qint32 unreadBefore);
    // The menu at the front changed: over a walk's screens the header carries the chat.
    void followMenu(const QString &menu);
    // The chat closes without going back to a screen: the walk under it, or the session, ended.
    void dismiss();
    // The bubbles go: the next bearer on this phone must not see this one's messages.
    void clear();

    bool isOpen() const { return !_menuActualChat.isEmpty(); }
    // The menu the chat was opened over; empty while it is closed.
    const QString &openedFrom() const { return _menuActualChat; }

private:
    void build(kit::Element &root);
    void showBubble(const records::Mensaje &mensaje, const QString &templateName);
    // The bearer's message on screen at once, marked pending until the service takes it; its
    // copy from the service later fills the same bubble.
    kit::Element *showSending(const records::Mensaje &mensaje);
    void sendAccepted(const QPointer<kit::Element> &bubble, std::optional<qint32> id);
    kit::Element *claimSending(const records::Mensaje &mensaje);
    std::vector<kit::Image *> badges() const;

    const platform::Clock &m_clock;
    shell::BoardShell &m_board;
    kit::Panel *pnlChat = nullptr;
    kit::Container *contenedorMensajes = nullptr;
    kit::ScrollBar *scrollMensajes = nullptr;
    kit::Element *btnChatEncabezado = nullptr;
    kit::Image *m_footerBadge = nullptr;
    QString _menuActualChat;
    QHash<qint32, QPointer<kit::Element>> m_bubbles; // by message id
    std::vector<QPointer<kit::Element>> m_sending;   // sent here, no copy from the service yet; oldest first
    std::unique_ptr<shell::MenuBack> m_back;
};

} // namespace board
