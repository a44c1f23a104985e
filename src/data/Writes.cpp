// The bearer's changes: each becomes a queued write holding the record's JSON as it is at the
// call, and the same change is applied to the read buffer so the screens show it at once.

#include "GenericDataManagement.h"
#include "ListCaps.h"

#include "platform/Log.h"
#include "records/Codes.h"
#include "records/Json.h"

namespace data {

using GDM = GenericDataManagement;
using namespace records;

namespace {

// Carries a change over to the buffered records that share given's key, handing each one to copy.
// Empty entries are skipped, and so is given itself when the caller passes the buffered object,
// which already holds the change. A key found nowhere in held adds nothing.
template <class R, class Copy>
void copyToHeld(RefList<R> &held, const R &given, Copy copy)
{
    for (auto &r : held)
        if (r && (*r).*R::key == given.*R::key && r.get() != &given)
            copy(*r);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void GDM::updateTraslado(Traslado &traslado)
{
    // Stamped before json::write, so the queued JSON carries the new time.
    traslado.fechaModificacion = now();
    queue(QStringLiteral("/Traslados/%1").arg(traslado.idTraslado), "PUT", json::write(traslado));
    // Only the state reaches a separate buffered copy; its other fields, the modification time
    // among them, keep their old values here.
    copyToHeld(_READ_BUFFER->Traslados.data, traslado, [&](Traslado &t) { t.idEstado = traslado.idEstado; });
}

// Unlike updateTraslado, this leaves fechaModificacion alone: the record is queued as given, and a
// buffered copy takes over only its current site.
void GDM::updateTrasladoDestino(const Traslado &traslado)
{
    queue(QStringLiteral("/Traslados/UpdateDestino/%1").arg(traslado.idTraslado), "PUT", json::write(traslado));
    copyToHeld(_READ_BUFFER->Traslados.data, traslado,
               [&](Traslado &t) { t.idSitioActual = traslado.idSitioActual; });
}

QString GDM::usuarioCamilleroCall(qint32 idUsuario)
{
    return QStringLiteral("/UsuariosCamilleros/%1").arg(idUsuario);
}

void GDM::updateUsuarioCamillero(const UsuarioCamillero &usuarioCamillero)
{
    m_services.log.line(QStringLiteral("MODIFICANDO USUARIO EN UPDATE ") + yesNo(usuarioCamillero.activo));
    m_services.log.line(QStringLiteral("MODIFICANDO USUARIO EN UPDATE TurnoActivo ")
                        + yesNo(usuarioCamillero.turnoActivo));
    queue(usuarioCamilleroCall(usuarioCamillero.idUsuario), "PUT", json::write(usuarioCamillero));
    // A separate buffered copy takes these three fields and no others, so a further field that
    // must show at once has to be added here.
    copyToHeld(_READ_BUFFER->UsuariosCamilleros.data, usuarioCamillero, [&](UsuarioCamillero &u) {
        u.activo = usuarioCamillero.activo;
        u.turnoActivo = usuarioCamillero.turnoActivo;
        u.pushNotificationID = usuarioCamillero.pushNotificationID;
    });
}

void GDM::insertObservacion(TrasladoObservacion &trasladoObservacion)
{
    // Replaces whatever creation time the caller set, and must come before json::write for the
    // queued body to hold it.
    trasladoObservacion.fechaCreacion = now();
    queue(QStringLiteral("/TrasladosObservaciones"), "POST", json::write(trasladoObservacion));
}

void GDM::insertTrasladoPausa(const TrasladoPausa &trasladoPausa)
{
    // A pause keeps the state a resume goes back to; a paused one would resume to a pause.
    if (trasladoPausa.idEstado == codes::EstadoPausado) {
        m_services.log.line(QStringLiteral("A pause of transfer %1 saving the paused state itself; not written")
                                .arg(trasladoPausa.idTraslado));
        return;
    }
    queue(QStringLiteral("/TrasladosPausados"), "POST", json::write(trasladoPausa));
    m_pausasPropias.insert(trasladoPausa.idTraslado, trasladoPausa);
}

void GDM::insertUsuarioObservacion(const UsuarioCamilleroObservacion &usuarioCamilleroObservacion)
{
    queue(QStringLiteral("/UsuariosCamillerosObservaciones"), "POST", json::write(usuarioCamilleroObservacion));
}

void GDM::getTrasladoPausa(qint32 idTraslado)
{
    readTrasladoPausa(idTraslado, false);
}

void GDM::getTrasladoDemora(qint32 idTraslado)
{
    readTrasladoPausa(idTraslado, true);
}

void GDM::readTrasladoPausa(qint32 idTraslado, bool demora)
{
    _trasladoPausa.reset();
    get(QStringLiteral("/TrasladosPausados/?idTraslado=%1").arg(idTraslado),
        [this, idTraslado, demora](QByteArray &r, QString *why) { return onTrasladoPausaOk(r, why, idTraslado, demora); },
        [this, idTraslado, demora](const QString &) { onTrasladoPausaFallo(idTraslado, demora); }, oneRecordBytes);
}

bool GDM::onTrasladoPausaOk(const QByteArray &body, QString *why, qint32 idTraslado, bool demora)
{
    // No pause held gives an empty or null answer, and an answer without the saved state or for
    // another transfer holds none either: no state is invented for the caller.
    if (const auto missing = json::missingKey(body, {"idEstado", "idTraslado"})) {
        *why = *missing;
        return false;
    }
    auto pausa = json::read<TrasladoPausa>(body, why);
    if (!pausa)
        return false;
    if (pausa->idTraslado != idTraslado) {
        *why = QStringLiteral("the pause of transfer %1, not of %2").arg(pausa->idTraslado).arg(idTraslado);
        return false;
    }
    // A pause still in the queue is newer than anything the service can answer.
    if (const auto queued = pausaEnCola(idTraslado)) {
        m_services.log.line(QStringLiteral("Pause of transfer %1 still queued: its state %2 stands, not the service's %3")
                                .arg(idTraslado)
                                .arg(queued->idEstado)
                                .arg(pausa->idEstado));
        pausa = queued;
    }
    deliverTrasladoPausa(*pausa, demora);
    return true;
}

// The hospital's Wi-Fi failed the read, or the service holds no pause: the device's own record of
// the pause it queued is the state to return to.
void GDM::onTrasladoPausaFallo(qint32 idTraslado, bool demora)
{
    // The queue is asked first; m_pausasPropias covers a pause whose write has already left it.
    auto own = pausaEnCola(idTraslado);
    if (!own && m_pausasPropias.contains(idTraslado))
        own = m_pausasPropias.value(idTraslado);
    if (own) {
        m_services.log.line(QStringLiteral("Pause of transfer %1 not read from the service: the state %2 this device saved stands")
                                .arg(idTraslado)
                                .arg(own->idEstado));
        deliverTrasladoPausa(*own, demora);
        return;
    }
    // Nothing is stored in _trasladoPausa on this path, and the screen hears of it through a call
    // that carries no state.
    m_services.log.line(QStringLiteral("Pause of transfer %1 not read and none saved on this device").arg(idTraslado));
    if (!demora) {
        if (auto *board = BoardCalls::current())
            board->onReanudarSinPausa();
    } else if (auto *steps = StepCalls::current()) {
        steps->onTerminarDemoraSinPausa();
    }
}

void GDM::deliverTrasladoPausa(const TrasladoPausa &pausa, bool demora)
{
    // Stored before the screen is called, so a handler that looks at _trasladoPausa finds this
    // pause. With no current board or steps the pause is stored all the same and nobody is called.
    _trasladoPausa = std::make_shared<TrasladoPausa>(pausa);
    const qint32 idEstado = _trasladoPausa->idEstado;
    if (!demora) {
        if (auto *board = BoardCalls::current())
            board->onReanudarOk(idEstado);
    } else if (auto *steps = StepCalls::current()) {
        steps->onTerminarDemoraOk(idEstado);
    }
}

// Searches the pending list from the back, so of two pauses queued for the same transfer the one
// further back wins. Without a session manager there is no queue to search and the result is
// empty.
std::optional<TrasladoPausa> GDM::pausaEnCola(qint32 idTraslado)
{
    auto *sm = server::SessionManagement::Instance();
    if (!sm)
        return std::nullopt;
    const auto &pending = sm->getSerialization().data;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        const auto &item = *it;
        // Has to match the method and path that insertTrasladoPausa queues; if either changes
        // there alone, queued pauses go unseen here.
        if (!item || item->method != u"POST" || item->call != u"/TrasladosPausados")
            continue;
        QString why;
        const auto pausa = json::read<TrasladoPausa>(item->payload.toUtf8(), &why);
        // An unreadable payload or another transfer's pause is passed over and the search goes on.
        if (pausa && pausa->idTraslado == idTraslado)
            return pausa;
    }
    return std::nullopt;
}

} // namespace data
