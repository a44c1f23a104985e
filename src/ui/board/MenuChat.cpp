// The chat with the console: opening and closing it, the bubbles of each downloaded batch, the
// unread badge, and sending a message.
#include "ui/board/MenuManagement.h"
#include "ui/shell/MenuBack.h"
#include "ui/shell/Scanner.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/ScrollBar.h"

using namespace records;

namespace {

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

void setBadge(kit::Image *badge, qint32 count)
{
    if (!badge)
        return;
    badge->setShown(count != 0);
    if (count != 0) {
        if (auto *label = badge->get<kit::Label>(u"txtCantidad"))
            label->setText(QString::number(count));
    }
}

} // namespace

void MenuManagement::showHeaderChat(const QString &menu)
{
    // The menus of a walk's screens cover the footer: the header carries the chat there.
    btnChatEncabezado->setShown(shell::MenuBack::inWalk(menu));
}

void MenuManagement::addChatTemplates()
{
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

void MenuManagement::onBtnChat()
{
    if (!_menuActualChat.isEmpty())
        return; // already open
    if (auto *service = data::GenericDataManagement::Instance())
        service->markReadMensajes();
    _menuActualChat = _menuActual;
    // The camera does not read under the chat: a code read there would move the walk unseen.
    if (_menuActualChat == u"scan")
        if (auto *scan = shell::Scanner::current())
            scan->stop();
    setMenuActual(QStringLiteral("chat"));
    pnlChat->show();
    scrollMensajes->setValue(0);
}

void MenuManagement::onBtnChatVolver()
{
    const QString back = _menuActualChat;
    setMenuActual(back);
    _menuActualChat.clear();
    pnlChat->hide();
    if (back == u"scan")
        if (auto *scan = shell::Scanner::current(); scan && scan->isOpen())
            scan->play();
}

void MenuManagement::showMensajesRecibidos(qint32 count)
{
    setBadge(pnlMenu->get<kit::Image>(u"pnlPie/btnChat/Image"), count);
    setBadge(btnChatEncabezado->get<kit::Image>(u"Image"), count);
}

void MenuManagement::onMensajesOk(const RefList<Mensaje> &batch, qint32 unreadBefore)
{
    auto *service = data::GenericDataManagement::Instance();
    const auto user = login();
    if (!service || !user)
        return;
    for (auto *badge : {pnlMenu->get<kit::Image>(u"pnlPie/btnChat/Image"), btnChatEncabezado->get<kit::Image>(u"Image")}) {
        if (!badge)
            continue;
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
void MenuManagement::showBubble(const Mensaje &mensaje, const QString &templateName)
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
kit::Element *MenuManagement::claimSending(const Mensaje &mensaje)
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

kit::Element *MenuManagement::showSending(const Mensaje &mensaje)
{
    kit::Element *bubble = contenedorMensajes->add(prefabMensajeUsuario);
    if (!bubble)
        return nullptr;
    fillBubble(*bubble, mensaje, kPendiente);
    m_sending.emplace_back(bubble);
    scrollMensajes->setValue(0);
    return bubble;
}

void MenuManagement::sendAccepted(const QPointer<kit::Element> &bubble, std::optional<qint32> id)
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

void MenuManagement::clearChat()
{
    m_bubbles.clear();
    m_sending.clear();
    contenedorMensajes->clear();
}

void MenuManagement::btnEnviar()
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
    mensaje.fechaHora = DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
    mensaje.leido = false;
    mensaje.mensaje = text;
    mensaje.tipo = QStringLiteral("U");
    const QPointer<kit::Element> bubble = showSending(mensaje);
    service->insertMensaje(mensaje, [this, bubble](std::optional<qint32> id) {
        if (bubble) // the board that owns it is still there
            sendAccepted(bubble, id);
    });
    field->setText(QString());
    field->focus();
}
