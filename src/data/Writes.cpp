// The bearer's changes: each becomes a queued write holding the record's JSON as it is at the
// call, and the same change is applied to the read buffer so the screens show it at once.

#include "GenericDataManagement.h"

#include "platform/Log.h"
#include "records/Json.h"

namespace data {

using GDM = GenericDataManagement;
using namespace records;

namespace {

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
    traslado.fechaModificacion = now();
    queue(QStringLiteral("/Traslados/%1").arg(traslado.idTraslado), "PUT", json::write(traslado));
    copyToHeld(_READ_BUFFER->Traslados.data, traslado, [&](Traslado &t) { t.idEstado = traslado.idEstado; });
}

void GDM::updateTrasladoDestino(const Traslado &traslado)
{
    queue(QStringLiteral("/Traslados/UpdateDestino/%1").arg(traslado.idTraslado), "PUT", json::write(traslado));
    copyToHeld(_READ_BUFFER->Traslados.data, traslado,
               [&](Traslado &t) { t.idSitioActual = traslado.idSitioActual; });
}

void GDM::updateUsuarioCamillero(const UsuarioCamillero &usuarioCamillero)
{
    m_services.log.line(QStringLiteral("MODIFICANDO USUARIO EN UPDATE ") + yesNo(usuarioCamillero.activo));
    m_services.log.line(QStringLiteral("MODIFICANDO USUARIO EN UPDATE TurnoActivo ")
                        + yesNo(usuarioCamillero.turnoActivo));
    queue(QStringLiteral("/UsuariosCamilleros/%1").arg(usuarioCamillero.idUsuario), "PUT",
          json::write(usuarioCamillero));
    copyToHeld(_READ_BUFFER->UsuariosCamilleros.data, usuarioCamillero, [&](UsuarioCamillero &u) {
        u.activo = usuarioCamillero.activo;
        u.turnoActivo = usuarioCamillero.turnoActivo;
        u.pushNotificationID = usuarioCamillero.pushNotificationID;
    });
}

void GDM::insertObservacion(TrasladoObservacion &trasladoObservacion)
{
    trasladoObservacion.fechaCreacion = now();
    queue(QStringLiteral("/TrasladosObservaciones"), "POST", json::write(trasladoObservacion));
}

void GDM::insertTrasladoPausa(const TrasladoPausa &trasladoPausa)
{
    queue(QStringLiteral("/TrasladosPausados"), "POST", json::write(trasladoPausa));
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
        [this, idTraslado, demora](const QString &r, QString *why) { return onTrasladoPausaOk(r, why, idTraslado, demora); });
}

bool GDM::onTrasladoPausaOk(const QString &response, QString *why, qint32 idTraslado, bool demora)
{
    // No pause held gives an empty or null answer, and an answer without the saved state or for
    // another transfer holds none either: no state is invented for the caller.
    const QByteArray body = response.toUtf8();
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
    _trasladoPausa = std::make_shared<TrasladoPausa>(*pausa);
    const qint32 idEstado = _trasladoPausa->idEstado;
    if (!demora) {
        if (auto *board = BoardCalls::current())
            board->onReanudarOk(idEstado);
    } else if (auto *steps = StepCalls::current()) {
        steps->onTerminarDemoraOk(idEstado);
    }
    return true;
}

} // namespace data
