#include "Hospital.h"
#include "ServiceLog.h"

#include "platform/PasswordHash.h"

#include <algorithm>
#include <mutex>

namespace service {

using namespace records;

// Only the status the device owns; the login data and the password stay as the console set them.
Ref<UsuarioCamillero> Hospital::writeUsuario(qint32 id, const UsuarioCamillero &received)
{
    auto write = m_db.write();
    auto stored = usuario(id);
    if (!stored)
        return nullptr;
    stored->activo = received.activo;
    stored->turnoActivo = received.turnoActivo;
    stored->pushNotificationID = received.pushNotificationID;
    if (received.fechaUltimoLogin)
        stored->fechaUltimoLogin = received.fechaUltimoLogin;
    stored->fechaModificacion = m_clock.next();
    saveRecord(m_db, *stored);
    return stored;
}

// A read mark leaves fechaHora alone: it is the list's stamp, and moving it would show the
// message again as a new bubble.
Ref<Mensaje> Hospital::markMensaje(const Mensaje &received)
{
    auto write = m_db.write();
    auto stored = selectOne<Mensaje>(m_db, "WHERE r.id = ?1", {qint64(received.id)});
    if (!stored)
        return nullptr;
    stored->leido = received.leido;
    saveRecord(m_db, *stored);
    noteChange(std::nullopt, stored->id);
    return stored;
}

TrasladoObservacion Hospital::addObservacion(TrasladoObservacion observacion)
{
    auto write = m_db.write();
    auto same = selectOne<TrasladoObservacion>(
        m_db,
        "WHERE r.idTraslado = ?1 AND r.idUsuario = ?2 AND r.idTipoObservacion = ?3 AND r.fechaHora = ?4 AND "
        "r.observacion IS NOT DISTINCT FROM ?5",
        {qint64(observacion.idTraslado), qint64(observacion.idUsuario), qint64(observacion.idTipoObservacion),
         observacion.fechaHora.ticks(), table_detail::toSql(observacion.observacion)});
    if (same)
        return *same;
    observacion.idTrasladoObservacion = 0;
    observacion.fechaModificacion = m_clock.next();
    if (observacion.fechaCreacion == DateTime())
        observacion.fechaCreacion = observacion.fechaModificacion;
    saveRecord(m_db, observacion);
    noteObservacion(observacion);
    return observacion;
}

UsuarioCamilleroObservacion Hospital::addEvento(UsuarioCamilleroObservacion evento)
{
    auto write = m_db.write();
    auto same = selectOne<UsuarioCamilleroObservacion>(
        m_db, "WHERE r.idUsuario = ?1 AND r.fechaHora = ?2 AND r.evento IS NOT DISTINCT FROM ?3 AND r.observacion IS NOT DISTINCT FROM ?4",
        {qint64(evento.idUsuario), evento.fechaHora.ticks(), table_detail::toSql(evento.evento),
         table_detail::toSql(evento.observacion)});
    if (same)
        return *same;
    evento.id = 0;
    saveRecord(m_db, evento);
    noteEvento(evento);
    return evento;
}

// fechaHora stays as sent (it is the message list's stamp); later console messages are stamped
// after it, so a device whose clock runs ahead does not skip them. A date further ahead than any
// device clock runs is replaced by our own stamp: it would hide every later message.
Mensaje Hospital::addMensaje(Mensaje mensaje)
{
    auto write = m_db.write();
    auto same = selectOne<Mensaje>(
        m_db, "WHERE r.idUsuarioOrigen = ?1 AND r.idUsuarioDestino = ?2 AND r.fechaHora = ?3 AND r.mensaje IS NOT DISTINCT FROM ?4",
        {qint64(mensaje.idUsuarioOrigen), qint64(mensaje.idUsuarioDestino), mensaje.fechaHora.ticks(),
         table_detail::toSql(mensaje.mensaje)});
    if (same)
        return *same;
    if (!m_clock.absorb(mensaje.fechaHora)) {
        qCWarning(lcService).noquote() << "a message dated" << mensaje.fechaHora.toIso() << "is stamped with our own time";
        mensaje.fechaHora = m_clock.next();
    }
    mensaje.id = 0;
    saveRecord(m_db, mensaje);
    noteChange(std::nullopt, mensaje.id);
    return mensaje;
}

Traslado Hospital::saveTraslado(Traslado traslado)
{
    auto write = m_db.write();
    traslado.fechaModificacion = m_clock.next();
    const auto before = traslado.idTraslado ? this->traslado(traslado.idTraslado) : nullptr;
    if (before) {
        traslado.fechaCreacion = before->fechaCreacion;
        // The previous bearer's device only drops the transfer when its list comes again, and
        // it only comes when one of its transfers changed: move the ones left.
        if (before->idUsuarioCamillero != traslado.idUsuarioCamillero) {
            SqlParams params = bearerParams(before->idUsuarioCamillero, traslado.fechaModificacion.ticks());
            m_db.exec("UPDATE Traslados SET fechaModificacion = ?3 WHERE " + currentClause("Traslados"), params);
            m_db.exec("INSERT INTO TrasladosCedidos (idTraslado, idUsuarioCamillero, fechaModificacion) VALUES (?1, ?2, ?3)",
                      {qint64(traslado.idTraslado), qint64(before->idUsuarioCamillero), traslado.fechaModificacion.ticks()});
        }
    } else if (traslado.fechaCreacion == DateTime()) {
        traslado.fechaCreacion = traslado.fechaModificacion;
    }
    saveRecord(m_db, traslado);
    noteTransferWrite(before.get(), traslado, true);
    return traslado;
}

// Rows that stay keep their ids, so a device that merges by key does not end up with both the
// old and the new row for the same destination.
void Hospital::setDestinos(qint32 idTraslado, const std::vector<qint32> &sitios)
{
    auto write = m_db.write();
    auto rows = selectRecords<TrasladoDestino>(m_db, "WHERE r.idTraslado = ?1 ORDER BY r.orden", {qint64(idTraslado)});
    std::vector<Ref<TrasladoDestino>> kept;
    for (size_t i = 0; i < sitios.size(); ++i) {
        auto found = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r && r->idDestino == sitios[i]; });
        Ref<TrasladoDestino> row = found != rows.end() ? *found : std::make_shared<TrasladoDestino>();
        if (found != rows.end())
            found->reset();
        row->idTraslado = idTraslado;
        row->idDestino = sitios[i];
        row->orden = qint32(i) + 1;
        saveRecord(m_db, *row);
    }
    for (const auto &gone : rows)
        if (gone)
            m_db.exec("DELETE FROM TrasladosDestinos WHERE id = ?1", {qint64(gone->id)});
    touchTraslado(idTraslado);
}

void Hospital::setAccesorios(qint32 idTraslado, const std::vector<qint32> &accesorios)
{
    auto write = m_db.write();
    auto rows = selectRecords<TrasladoAccesorioCuidado>(m_db, "WHERE r.idTraslado = ?1", {qint64(idTraslado)});
    for (qint32 accesorio : accesorios) {
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto &r) { return r && r->idAccesorioCuidado == accesorio; });
        if (found != rows.end()) {
            found->reset();
            continue;
        }
        TrasladoAccesorioCuidado row;
        row.idTraslado = idTraslado;
        row.idAccesorioCuidado = accesorio;
        row.fechaCreacion = row.fechaModificacion = m_clock.next();
        saveRecord(m_db, row);
    }
    for (const auto &gone : rows)
        if (gone)
            m_db.exec("DELETE FROM TrasladosAccesoriosCuidados WHERE idTrasladoAccesorioCuidado = ?1",
                      {qint64(gone->idTrasladoAccesorioCuidado)});
    touchTraslado(idTraslado);
}

void Hospital::touchTraslado(qint32 idTraslado)
{
    auto write = m_db.write();
    m_db.exec("UPDATE Traslados SET fechaModificacion = ?1 WHERE idTraslado = ?2",
              {m_clock.next().ticks(), qint64(idTraslado)});
    noteChange(idTraslado);
}

UsuarioCamillero Hospital::saveUsuario(UsuarioCamillero usuario)
{
    usuario.password = storedPassword(usuario.password); // outside the lock: hashing is slow
    auto write = m_db.write();
    usuario.fechaModificacion = m_clock.next();
    if (!usuario.fechaCreacion)
        usuario.fechaCreacion = usuario.fechaModificacion;
    saveRecord(m_db, usuario);
    // Taken off duty at the console, or no longer a bearer: the devices' sessions end with it.
    if ((!usuario.activo && !usuario.turnoActivo) || usuario.idTipoUsuario != 2)
        m_tokens.endAllOf(usuario.idUsuario);
    return usuario;
}

} // namespace service

namespace service {

// Verifying costs the same for an unknown name, so the time of an answer does not tell which
// login names exist. One verification runs at a time: each takes tens of MiB.
Ref<UsuarioCamillero> Hospital::checkLogin(const QString &usuario, const QString &password)
{
    static std::mutex verifying;
    static const QString decoy = platform::password::hash(QStringLiteral("decoy"));
    const QString name = usuario.trimmed().toLower();
    Ref<UsuarioCamillero> found;
    for (const auto &u : selectRecords<UsuarioCamillero>(m_db, "WHERE r.usuario IS NOT NULL ORDER BY r.idUsuario")) {
        if (u->usuario->trimmed().toLower() == name && u->password && platform::password::isHashString(*u->password)) {
            found = u;
            break;
        }
    }
    std::lock_guard lock(verifying);
    const bool ok = platform::password::verify(found ? *found->password : decoy, password.trimmed().toLower());
    return ok && found ? found : nullptr;
}

} // namespace service
