// What the console follows: change numbers for its poll, each transfer's own history, and when
// the bearer's phone first loaded a transfer.
#include "Hospital.h"
#include "WristbandReadings.h"

#include "records/Codes.h"

namespace service {

using namespace records;

namespace {

// The bearer events that tell what happened to a transfer (the others tell the bearer's status).
bool isTransferEvent(const Text &evento)
{
    using namespace codes;
    const QString e = evento.value_or(QString());
    return e == EventoComenzado || e == EventoPostergado || e == EventoReanudado || e == EventoCancelado
           || e == EventoDemorado || e == EventoFinalizado;
}

// Numbers are taken inside the writers' turn, so they grow in the order the changes commit.
#define NextHistory "(SELECT COALESCE(MAX(id), 0) + 1 FROM TrasladosHistorial)"

} // namespace

void Hospital::noteChange(std::optional<qint32> idTraslado, std::optional<qint32> idMensaje)
{
    auto write = m_db.write();
    const auto value = [](std::optional<qint32> id) { return id ? SqlValue(qint64(*id)) : SqlValue(); };
    const qint64 number = m_db.scalar("INSERT INTO CambiosConsola (numero, idTraslado, idMensaje) VALUES "
                                      "((SELECT COALESCE(MAX(numero), 0) + 1 FROM CambiosConsola), ?1, ?2) RETURNING numero",
                                      {value(idTraslado), value(idMensaje)});
    if (number % 1000 == 0)
        m_db.exec("DELETE FROM CambiosConsola WHERE numero <= ?1", {number - KeptChanges});
}

qint64 Hospital::lastChange()
{
    return m_db.scalar("SELECT MAX(numero) FROM CambiosConsola");
}

qint64 Hospital::oldestChange()
{
    return m_db.scalar("SELECT MIN(numero) FROM CambiosConsola");
}

void Hospital::noteTransferWrite(const Traslado *before, const Traslado &after, bool byConsole)
{
    auto write = m_db.write();
    const bool moved = !before || before->idEstado != after.idEstado || before->idUsuarioCamillero != after.idUsuarioCamillero;
    if (moved) {
        const qint32 by = byConsole ? after.idUsuarioConsola : after.idUsuarioCamillero;
        const qint64 at = m_clock.now().ticks();
        const qint64 row = m_db.scalar("INSERT INTO TrasladosHistorial (id, idTraslado, fechaHora, idUsuario, porConsola, idEstado, "
                                       "idUsuarioCamillero, idSitioActual) VALUES (" NextHistory ", ?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING id",
                                       {qint64(after.idTraslado), at, qint64(by), qint64(byConsole ? 1 : 0),
                                        qint64(after.idEstado), qint64(after.idUsuarioCamillero), table_detail::toSql(after.idSitioActual)});
        if (!byConsole)
            wristband::noteState(m_db, row, before, after, at);
    }
    // Handed to a bearer: not seen by them yet.
    if (!before || before->idUsuarioCamillero != after.idUsuarioCamillero) {
        m_db.exec("DELETE FROM TrasladosEntregas WHERE idTraslado = ?1", {qint64(after.idTraslado)});
        m_db.exec("INSERT INTO TrasladosEntregas (idTraslado, idUsuarioCamillero, asignado) VALUES (?1, ?2, ?3)",
                  {qint64(after.idTraslado), qint64(after.idUsuarioCamillero), m_clock.now().ticks()});
    }
    // A state the bearer's phone writes tells it has the transfer, whatever this service saw it read.
    if (!byConsole)
        noteSeen(after.idUsuarioCamillero, {std::make_shared<Traslado>(after)});
    noteChange(after.idTraslado);
}

// The device sends a transfer's state before the event that tells of it, one write after the
// other: the event belongs to the transfer whose state the bearer wrote last.
std::optional<qint32> Hospital::noteEvento(const UsuarioCamilleroObservacion &evento)
{
    if (!isTransferEvent(evento.evento))
        return std::nullopt;
    auto write = m_db.write();
    const qint64 transfer = m_db.scalar("SELECT idTraslado FROM TrasladosHistorial WHERE idUsuario = ?1 AND porConsola = 0 "
                                        "AND idEstado IS NOT NULL ORDER BY id DESC LIMIT 1",
                                        {qint64(evento.idUsuario)}, -1);
    if (transfer < 0)
        return std::nullopt;
    m_db.exec("INSERT INTO TrasladosHistorial (id, idTraslado, fechaHora, idUsuario, porConsola, idEvento) VALUES (" NextHistory ", ?1, ?2, ?3, 0, ?4)",
              {transfer, m_clock.now().ticks(), qint64(evento.idUsuario), qint64(evento.id)});
    noteChange(qint32(transfer));
    return qint32(transfer);
}

void Hospital::noteObservacion(const TrasladoObservacion &o)
{
    auto write = m_db.write();
    const qint64 row = m_db.scalar("INSERT INTO TrasladosHistorial (id, idTraslado, fechaHora, idUsuario, porConsola, idObservacion) "
                                   "VALUES (" NextHistory ", ?1, ?2, ?3, 0, ?4) RETURNING id",
                                   {qint64(o.idTraslado), m_clock.now().ticks(), qint64(o.idUsuario), qint64(o.idTrasladoObservacion)});
    wristband::noteSkip(m_db, row, o);
    noteChange(o.idTraslado);
}

// A transfer assigned before the service kept assignments counts as assigned when created.
void Hospital::noteSeen(qint32 bearer, const RefList<Traslado> &loaded)
{
    auto write = m_db.write();
    const qint64 now = m_clock.now().ticks();
    for (const auto &t : loaded) {
        if (t->idUsuarioCamillero != bearer || !codes::isActiveState(t->idEstado))
            continue;
        const SqlParams key{qint64(t->idTraslado), qint64(bearer)};
        const qint64 known = m_db.scalar("SELECT CASE WHEN visto IS NULL THEN 0 ELSE 1 END FROM TrasladosEntregas "
                                         "WHERE idTraslado = ?1 AND idUsuarioCamillero = ?2",
                                         key, -1);
        if (known == 1)
            continue;
        if (known == 0) {
            m_db.exec("UPDATE TrasladosEntregas SET visto = ?3 WHERE idTraslado = ?1 AND idUsuarioCamillero = ?2",
                      {key[0], key[1], now});
        } else {
            m_db.exec("DELETE FROM TrasladosEntregas WHERE idTraslado = ?1", {key[0]});
            m_db.exec("INSERT INTO TrasladosEntregas (idTraslado, idUsuarioCamillero, asignado, visto) VALUES (?1, ?2, ?3, ?4)",
                      {key[0], key[1], t->fechaCreacion.ticks(), now});
        }
        noteChange(t->idTraslado);
    }
}

} // namespace service
