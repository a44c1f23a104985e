// The chat with the console: opening and closing it, the bubbles of each downloaded batch, the
// unread badges, and sending a message.
#include "ui/board/BoardChat.h"

#include "data/GenericDataManagement.h"
#include "data/ScreenCalls.h"
#include "platform/Clock.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/ScrollBar.h"
#include "ui/shell/BoardShell.h"
#include "ui/shell/MenuBack.h"
#include "ui/shell/Scanner.h"

using namespace records;

namespace board {

namespace {

const QString kChat = QStringLiteral("chat");
// Bubble templates of contenedorMensajes.
const QString prefabMensajeConsola = QStringLiteral("prefabMensajeConsola");
const QString prefabMensajeUsuario = QStringLiteral("prefabMensajeUsuario");
const QString prefabMensajeSeparador = QStringLiteral("prefabMensajeSeparador");
const QString kSeparador = QStringLiteral("MensajeSeparador");
constexpr qint32 kConsola = 16; // the console's user
// The mark of the bearer's own bubble: waiting on the device, or taken by the service.
const QString kPendiente = QStringLiteral("pendiente");
const QString kEnviado = QStringLiteral("enviado");

void markSent(kit::Element &bubble, const QString &sprite)
{
    if (auto *mark = bubble.get<kit::Image>(u"imgFondo/imgEnvio"))
        mark->setSprite(sprite);
}

// Its text, when it was written, and for the bearer's own whether the service has it.
void fillBubble(kit::Element &bubble, const Mensaje &mensaje, const QString &sent)
{
    bubble.get<kit::Label>(u"imgFondo/txtMensaje")->setText(mensaje.mensaje.value_or(QString()));
    bubble.get<kit::Label>(u"imgFondo/txtFechaHora")->setText(mensaje.fechaHora.format(u"dd/MM HH:mm"));
    markSent(bubble, sent);
}

Ref<UsuarioCamillero> login()
{
    auto *calls = data::LoginCalls::current();
    return calls ? calls->getLogin() : nullptr;
}

} // namespace

BoardChat::BoardChat(const platform::Clock &clock, shell::BoardShell &board, kit::Element &root)
    : m_clock(clock), m_board(board)
{
    build(root);
    m_back = std::make_unique<shell::MenuBack>(kChat, shell::MenuBack::Place::OverBoard, [this] { close(); });
}

BoardChat::~BoardChat() = default;

void BoardChat::build(kit::Element &root)
{
    btnChatEncabezado = root.get<kit::Element>(u"btnChatEncabezado");
    m_footerBadge = root.get<kit::Image>(u"pnlMenu/pnlPie/btnChat/Image");
    root.get<kit::Button>(u"pnlMenu/pnlPie/btnChat")->bind(QStringLiteral("MenuManagement.onBtnChat"), [this] { open(); });
    root.get<kit::Button>(u"btnChatEncabezado")
        ->bind(QStringLiteral("MenuManagement.onBtnChat"), [this] { open(); }, QStringLiteral("encabezado"));

    // The panel: the field and the send button; the bubbles' list beside it.
    pnlChat = root.add<kit::Panel>(QStringLiteral("pnlChat"));
    pnlChat->hide();
    auto *mensaje = pnlChat->add<kit::InputField>(QStringLiteral("txtMensaje"));
    mensaje->setPlaceholder(QStringLiteral("Escriba un mensaje"));
    auto *enviar = pnlChat->add<kit::Button>(QStringLiteral("btnEnviar"));
    enviar->setCaption(QStringLiteral("Enviar"));
    enviar->add<kit::Image>(QStringLiteral("Image"), QStringLiteral("enviar"));
    enviar->bind(QStringLiteral("MenuManagement.btnEnviar"), [this] { send(); });
    contenedorMensajes = root.add<kit::Container>(QStringLiteral("contenedorMensajes"));
    scrollMensajes = root.add<kit::ScrollBar>(QStringLiteral("scrollMensajes"));

    auto bubble = [](kit::Element &instance) {
        auto *fondo = instance.add<kit::Image>(QStringLiteral("imgFondo"));
        fondo->add<kit::Label>(QStringLiteral("txtMensaje"));
        fondo->add<kit::Label>(QStringLiteral("txtFechaHora"));
    };
    contenedorMensajes->setTemplate(prefabMensajeConsola, bubble);
    contenedorMensajes->setTemplate(prefabMensajeUsuario, [bubble](kit::Element &instance) {
        bubble(instance);
        instance.get<kit::Element>(u"imgFondo")->add<kit::Image>(QStringLiteral("imgEnvio"), kEnviado);
    });
    contenedorMensajes->setTemplate(prefabMensajeSeparador,
                                    [](kit::Element &instance) { instance.setTag(kSeparador); });
}

void BoardChat::followMenu(const QString &menu)
{
    // The menus of a walk's screens cover the footer: the header carries the chat there.
    if (btnChatEncabezado)
        btnChatEncabezado->setShown(shell::MenuBack::inWalk(menu));
}

void BoardChat::open()
{
    if (isOpen())
        return;
    if (auto *service = data::GenericDataManagement::Instance())
        service->markReadMensajes();
    _menuActualChat = m_board.getMenuActual();
    // The camera does not read under the chat: a code read there would move the walk unseen.
    if (_menuActualChat == u"scan")
        if (auto *scan = shell::Scanner::current())
            scan->stop();
    m_board.setMenuActual(kChat);
    pnlChat->show();
    scrollMensajes->setValue(0);
}

void BoardChat::close()
{
    const QString back = _menuActualChat;
    m_board.setMenuActual(back);
    _menuActualChat.clear();
    pnlChat->hide();
    if (back == u"scan")
        if (auto *scan = shell::Scanner::current(); scan && scan->isOpen())
            scan->play();
}

void BoardChat::dismiss()
{
    pnlChat->hide();
    _menuActualChat.clear();
}

std::vector<kit::Image *> BoardChat::badges() const
{
    std::vector<kit::Image *> found;
    for (auto *badge : {m_footerBadge, btnChatEncabezado ? btnChatEncabezado->get<kit::Image>(u"Image") : nullptr})
        if (badge)
            found.push_back(badge);
    return found;
}

void BoardChat::showUnread(qint32 count)
{
    for (kit::Image *badge : badges()) {
        badge->setShown(count != 0);
        if (count != 0)
            if (auto *label = badge->get<kit::Label>(u"txtCantidad"))
                label->setText(QString::number(count));
    }
}

void BoardChat::showBatch(const RefList<Mensaje> &batch, qint32 unreadBefore)
{
    auto *service = data::GenericDataManagement::Instance();
    const auto user = login();
    if (!service || !user)
        return;
    for (kit::Image *badge : badges()) {
        badge->show();
        badge->get<kit::Label>(u"txtCantidad")->setText(QString::number(unreadBefore));
    }
    if (kit::Element *separator = contenedorMensajes->firstTagged(kSeparador))
        contenedorMensajes->remove(separator);

    const bool open = pnlChat->shown();
    RefList<Mensaje> seen;
    for (const auto &mensaje : batch) {
        const bool fromMe = mensaje->idUsuarioOrigen == user->idUsuario;
        if (!fromMe && mensaje->idUsuarioDestino != user->idUsuario)
            continue; // neither to nor from this bearer
        showBubble(*mensaje, fromMe ? prefabMensajeUsuario : prefabMensajeConsola);
        // Read marks are the addressee's to give: the bearer's own stay unread for the console.
        if (open && mensaje->idUsuarioDestino == user->idUsuario)
            seen.push_back(mensaje);
    }
    service->markRead(seen);
    service->setMensajesRecibidos();
    contenedorMensajes->add(prefabMensajeSeparador);
    scrollMensajes->setValue(0);
}

// A message the service sends again (it changed there) is updated in its own bubble.
void BoardChat::showBubble(const Mensaje &mensaje, const QString &templateName)
{
    kit::Element *bubble = m_bubbles.value(mensaje.id);
    if (!bubble && templateName == prefabMensajeUsuario && (bubble = claimSending(mensaje)))
        m_bubbles.insert(mensaje.id, bubble);
    if (bubble && bubble->name() != templateName) {
        contenedorMensajes->remove(bubble);
        bubble = nullptr;
    }
    if (!bubble) {
        bubble = contenedorMensajes->add(templateName);
        if (!bubble)
            return;
        m_bubbles.insert(mensaje.id, bubble);
    }
    fillBubble(*bubble, mensaje, kEnviado); // the service has it
}

// The service's copy of a message sent here: the oldest bubble still waiting for one with the same
// text. Matched by text, not by time: the phone's clock and the service's need not agree.
kit::Element *BoardChat::claimSending(const Mensaje &mensaje)
{
    std::erase_if(m_sending, [](const QPointer<kit::Element> &b) { return !b; });
    const QString text = mensaje.mensaje.value_or(QString());
    for (auto it = m_sending.begin(); it != m_sending.end(); ++it) {
        if ((*it)->get<kit::Label>(u"imgFondo/txtMensaje")->text() == text) {
            kit::Element *bubble = *it;
            m_sending.erase(it);
            return bubble;
        }
    }
    return nullptr;
}

kit::Element *BoardChat::showSending(const Mensaje &mensaje)
{
    kit::Element *bubble = contenedorMensajes->add(prefabMensajeUsuario);
    if (!bubble)
        return nullptr;
    fillBubble(*bubble, mensaje, kPendiente);
    m_sending.emplace_back(bubble);
    scrollMensajes->setValue(0);
    return bubble;
}

void BoardChat::sendAccepted(const QPointer<kit::Element> &bubble, std::optional<qint32> id)
{
    if (!bubble)
        return; // the chat was cleared meanwhile
    markSent(*bubble, kEnviado);
    // Without an id its copy is matched by its text when it comes; with one already held, it came.
    if (!id || m_bubbles.contains(*id))
        return;
    m_bubbles.insert(*id, bubble);
    std::erase(m_sending, bubble);
}

void BoardChat::clear()
{
    m_bubbles.clear();
    m_sending.clear();
    contenedorMensajes->clear();
}

void BoardChat::send()
{
    auto *field = pnlChat->get<kit::InputField>(u"txtMensaje");
    const QString text = field->text().trimmed();
    auto *service = data::GenericDataManagement::Instance();
    const auto user = login();
    if (text.isEmpty() || !service || !user || !service->canStoreChange())
        return; // a message that cannot be stored stays in the field
    Mensaje mensaje;
    mensaje.idUsuarioOrigen = user->idUsuario;
    mensaje.idUsuarioDestino = kConsola;
    mensaje.fechaHora = DateTime::fromQDateTime(m_clock.now(), DateTime::Kind::Local);
    mensaje.leido = false;
    mensaje.mensaje = text;
    mensaje.tipo = QStringLiteral("U");
    const QPointer<kit::Element> bubble = showSending(mensaje);
    service->insertMensaje(mensaje, [this, bubble](std::optional<qint32> id) {
        if (bubble) // the chat that owns it is still there
            sendAccepted(bubble, id);
    });
    field->setText(QString());
    field->focus();
}

} // namespace board
