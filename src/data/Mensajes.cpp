// Messages with the console: the download merged into the read buffer, the unread count, and the
// queued writes of new messages and read marks. The bubbles and the badge are the board's.

#include "GenericDataManagement.h"
#include "ListCaps.h"

#include "records/Json.h"
#include "server/SessionManagement.h"

#include <algorithm>

namespace data {

using GDM = GenericDataManagement;
using namespace records;

void GDM::LoadMensajes()
{
    auto *sm = session("the messages");
    const auto id = bearerId("the messages");
    if (!sm || !id)
        return;
    get(QStringLiteral("/Mensajes?idUsuario=%1&fechaModificacion=%2").arg(*id, sm->lastUpdateMensajes()),
        [this](QByteArray &r, QString *why) { return onMensajesOk(r, why); }, {}, listCap<Mensaje>().bytes);
}

bool GDM::onMensajesOk(QByteArray &response, QString *why)
{
    auto batch = readCapped<Mensaje>(std::move(response), why);
    if (!batch)
        return false;
    store::MENSAJES incoming;
    incoming.data = *batch;
    if (auto *sm = session("the messages"))
        sm->updateMensajes(incoming);
    if (batch->empty())
        return true;
    if (auto *board = BoardCalls::current())
        board->onMensajesOk(*batch, _mensajesRecibidos);
    return true;
}

namespace {

// Unread: addressed to the bearer, not read, and newer than two days.
RefList<Mensaje> unread(const RefList<Mensaje> &held, qint32 me, const DateTime &since)
{
    // The comparison with since is strict, so a message exactly two days old is no longer unread.
    RefList<Mensaje> found;
    for (const auto &m : held)
        if (m && !m->leido && m->idUsuarioDestino == me && m->fechaHora > since)
            found.push_back(m);
    return found;
}

std::optional<qint32> currentUser()
{
    auto *login = LoginCalls::current();
    auto user = login ? login->getLogin() : nullptr;
    return user ? std::optional<qint32>(user->idUsuario) : std::nullopt;
}

} // namespace

void GDM::setMensajesRecibidos()
{
    // With nobody logged in the count becomes 0, which hides the badge.
    const auto me = currentUser();
    const DateTime since = now().addTicks(-2 * DateTime::TicksPerDay);
    _mensajesRecibidos = me ? qint32(unread(_READ_BUFFER->Mensajes.data, *me, since).size()) : 0;
    if (auto *board = BoardCalls::current())
        board->showMensajesRecibidos(_mensajesRecibidos);
}

void GDM::markReadMensajes()
{
    if (const auto me = currentUser()) {
        auto pending = unread(_READ_BUFFER->Mensajes.data, *me, now().addTicks(-2 * DateTime::TicksPerDay));
        std::stable_sort(pending.begin(), pending.end(),
                         [](const Ref<Mensaje> &a, const Ref<Mensaje> &b) { return a->fechaHora < b->fechaHora; });
        markRead(pending);
    }
    setMensajesRecibidos();
}

void GDM::updateMensaje(const Mensaje &mensaje)
{
    queue(QStringLiteral("/Mensajes"), "PUT", json::write(mensaje));
}

// A chat opened on a thousand unread messages queues a thousand read marks: one append to the
// queue's file and one notice to the screens, not one of each per mark.
void GDM::markRead(const RefList<Mensaje> &mensajes)
{
    std::vector<server::UpdateComponentRef> writes;
    writes.reserve(mensajes.size());
    for (const auto &m : mensajes) {
        if (!m)
            continue;
        m->leido = true;
        writes.push_back(write(QStringLiteral("/Mensajes"), "PUT", json::write(*m)));
    }
    if (!writes.empty())
        queueAll(std::move(writes));
}

void GDM::insertMensaje(const Mensaje &mensaje, MensajeAccepted onAccepted)
{
    std::function<void(const QString &)> onOk;
    if (onAccepted) {
        onOk = [ticket = sessionTicket(), onAccepted = std::move(onAccepted)](const QString &answer) {
            if (!ticket.current())
                return;
            // The service answers the message it stored; an answer without one still accepted it.
            const auto stored = json::read<Mensaje>(answer.toUtf8());
            onAccepted(stored && stored->id > 0 ? std::optional<qint32>(stored->id) : std::nullopt);
        };
    }
    queue(QStringLiteral("/Mensajes"), "POST", json::write(mensaje), std::move(onOk));
}

} // namespace data
