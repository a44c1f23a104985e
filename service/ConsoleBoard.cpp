#include "ConsoleBoard.h"

#include "Contacts.h"
#include "Hospital.h"
#include "Schema.h"

#include "records/Codes.h"
#include "records/Json.h"

#include <limits>
#include <map>

namespace service::console {

using namespace records;

namespace {

template <class R>
Json asJson(const R &record)
{
    return Json::parse(json::write(record).toStdString());
}

template <class R>
Json asJson(const RefList<R> &list)
{
    return Json::parse(json::writeList(list).toStdString());
}

std::map<qint32, std::string> stateNames(Hospital &h)
{
    std::map<qint32, std::string> names;
    for (const auto &e : selectRecords<TrasladoEstado>(h.database()))
        names[e->idEstado] = e->nombre.value_or(QString()).toStdString();
    return names;
}

std::string nameOf(const std::map<qint32, std::string> &names, qint32 code)
{
    const auto found = names.find(code);
    return found == names.end() ? "ESTADO " + std::to_string(code) : found->second;
}

// Started and not finished, cancelled or paused: the transfer the bearer is walking.
bool isWalking(qint32 code)
{
    return code > codes::EstadoPendiente && codes::isActiveState(code) && code != codes::EstadoPausado;
}

qint64 ticksOf(const DateTime &t)
{
    return t.ticks();
}

} // namespace

Json bearersBoard(Hospital &h, const Contacts &contacts)
{
    Database &db = h.database();
    auto guard = db.lock();
    const DateTime now = h.clock().now();
    const auto names = stateNames(h);

    // The reason of the last change to busy, when the last change was to busy: each bearer's
    // last change found from the newest of their events back.
    std::map<qint32, Json> busyReason;
    {
        Statement s = db.prepare("SELECT e.idUsuario, e.evento, e.observacion FROM UsuariosCamilleros u "
                                 "JOIN UsuariosCamillerosObservaciones e ON e.id = (SELECT x.id FROM UsuariosCamillerosObservaciones x "
                                 "WHERE x.idUsuario = u.idUsuario AND x.evento IN ('OCUPADO', 'DISPONIBLE') "
                                 "ORDER BY x.fechaHora DESC, x.id DESC LIMIT 1) WHERE u.idTipoUsuario = 2");
        while (s.step())
            busyReason[qint32(s.integer(0))] = s.text(1) == u"OCUPADO" && !s.isNull(2) ? Json(s.text(2).toStdString()) : Json();
    }
    std::map<qint32, Json> walking;
    std::map<qint32, int> waiting;
    {
        Statement s = db.prepare("SELECT idUsuarioCamillero, idTraslado, idEstado, numeroAdmision FROM Traslados WHERE idEstado NOT IN ("
                                 + closedStates() + ") ORDER BY fechaHora, idTraslado");
        while (s.step()) {
            const auto bearer = qint32(s.integer(0));
            const auto code = qint32(s.integer(2));
            if (isWalking(code) && !walking.count(bearer))
                walking[bearer] = Json{{"idTraslado", s.integer(1)}, {"idEstado", code}, {"estado", nameOf(names, code)}};
            else if (codes::isNotStartedState(code))
                ++waiting[bearer];
        }
    }
    std::map<qint32, int> unread;
    {
        Statement s = db.prepare("SELECT idUsuarioOrigen, COUNT(*) FROM Mensajes WHERE idUsuarioDestino = ?1 AND leido = 0 "
                                 "AND fechaHora > ?2 GROUP BY idUsuarioOrigen");
        s.bindAll({qint64(ConsoleUser), now.ticks() - 2 * DateTime::TicksPerDay});
        while (s.step())
            unread[qint32(s.integer(0))] = int(s.integer(1));
    }

    Json board = Json::array();
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2 ORDER BY r.apellido, r.nombre")) {
        const Contacts::Contact c = contacts.of(u->idUsuario, now);
        Json row = {{"idUsuario", u->idUsuario},
                    {"nombre", u->nombre.value_or(QString()).toStdString()},
                    {"apellido", u->apellido.value_or(QString()).toStdString()},
                    {"activo", u->activo},
                    {"turnoActivo", u->turnoActivo},
                    {"motivoOcupado", u->activo || !busyReason.count(u->idUsuario) ? Json() : busyReason[u->idUsuario]},
                    {"segundosSinContacto", c.last ? Json((ticksOf(now) - ticksOf(*c.last)) / DateTime::TicksPerSecond) : Json()},
                    {"escriturasRecientes", c.recentWrites},
                    {"enCurso", walking.count(u->idUsuario) ? walking[u->idUsuario] : Json()},
                    {"porComenzar", waiting[u->idUsuario]},
                    {"sinLeer", unread[u->idUsuario]}};
        board.push_back(std::move(row));
    }
    return board;
}

// Scheduled today, changed today (a transfer closed today stays in view whatever day it was
// due), or still open from another day. Each transfer's JSON form gets the state's
// name and its destinations and accessories added before its closing brace.
std::string transfersOfTheDay(Hospital &h)
{
    Database &db = h.database();
    auto guard = db.lock();
    const DateTime now = h.clock().now();
    const qint64 dayStart = DateTime::fromParts(now.date().year(), now.date().month(), now.date().day(), 0, 0, 0).ticks();
    const SqlParams day{dayStart, dayStart + DateTime::TicksPerDay};
    // Three index lookups joined, where one condition with ORs would read every transfer made.
    const std::string where = "r.idTraslado IN (SELECT idTraslado FROM Traslados WHERE fechaHora >= ?1 AND fechaHora < ?2 "
                              "UNION SELECT idTraslado FROM Traslados WHERE fechaModificacion >= ?1 AND fechaModificacion < ?2 "
                              "UNION SELECT idTraslado FROM Traslados WHERE idEstado NOT IN (" + closedStates() + "))";
    const auto names = stateNames(h);

    std::map<qint32, Json> destinos, accesorios;
    {
        Statement s = db.prepare("SELECT d.idTraslado, d.idDestino FROM TrasladosDestinos d JOIN Traslados r ON r.idTraslado = d.idTraslado WHERE "
                                 + where + " ORDER BY d.idTraslado, d.orden, d.id");
        s.bindAll(day);
        while (s.step())
            destinos[qint32(s.integer(0))].push_back(s.integer(1));
    }
    {
        Statement s = db.prepare("SELECT a.idTraslado, a.idAccesorioCuidado FROM TrasladosAccesoriosCuidados a JOIN Traslados r ON r.idTraslado = a.idTraslado WHERE "
                                 + where + " ORDER BY a.idTrasladoAccesorioCuidado");
        s.bindAll(day);
        while (s.step())
            accesorios[qint32(s.integer(0))].push_back(s.integer(1));
    }
    std::string list = "[";
    for (const auto &t : selectRecords<Traslado>(db, "WHERE " + where + " ORDER BY r.fechaHora, r.idTraslado", day)) {
        std::string row = json::write(*t).toStdString();
        row.pop_back();
        row += ",\"estado\":" + Json(nameOf(names, t->idEstado)).dump();
        row += ",\"destinos\":" + (destinos.count(t->idTraslado) ? destinos[t->idTraslado].dump() : "[]");
        row += ",\"accesorios\":" + (accesorios.count(t->idTraslado) ? accesorios[t->idTraslado].dump() : "[]") + "}";
        list += (list.size() > 1 ? "," : "") + row;
    }
    return list + "]";
}

// The last 2 days of the console's chat with every bearer.
std::string consoleMessages(Hospital &h)
{
    const qint64 since = h.clock().now().ticks() - 2 * DateTime::TicksPerDay;
    return json::writeList(selectRecords<Mensaje>(h.database(),
                                                  "WHERE (r.idUsuarioOrigen = ?1 OR r.idUsuarioDestino = ?1) AND r.fechaHora > ?2 "
                                                  "ORDER BY r.fechaHora, r.id",
                                                  {qint64(ConsoleUser), since}))
        .toStdString();
}

Json catalogue(Hospital &h)
{
    Database &db = h.database();
    auto guard = db.lock();
    Json bearers = Json::array();
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2 ORDER BY r.apellido, r.nombre"))
        bearers.push_back({{"idUsuario", u->idUsuario},
                           {"nombre", u->nombre.value_or(QString()).toStdString()},
                           {"apellido", u->apellido.value_or(QString()).toStdString()}});
    Json patients = Json::array();
    for (const auto &p : selectRecords<Paciente>(db, "ORDER BY r.apellido, r.nombre"))
        patients.push_back({{"numeroAdmision", p->numeroAdmision.value_or(QString()).toStdString()},
                            {"nombre", p->nombre.value_or(QString()).toStdString()},
                            {"apellido", p->apellido.value_or(QString()).toStdString()},
                            {"tipoPaciente", p->tipoPaciente.value_or(QString()).toStdString()},
                            {"cama", p->cama.value_or(QString()).toStdString()}});
    return Json{{"sitios", asJson(selectRecords<Sitio>(db, "ORDER BY r.nombre"))},
                {"mediosTransportes", asJson(selectRecords<MedioTransporte>(db, "ORDER BY r.nombre"))},
                {"accesoriosCuidados", asJson(selectRecords<AccesorioCuidado>(db, "ORDER BY r.nombre"))},
                {"trasladosTipos", asJson(selectRecords<TrasladoTipo>(db, "ORDER BY r.id"))},
                {"trasladosEstados", asJson(selectRecords<TrasladoEstado>(db, "ORDER BY r.idEstado"))},
                {"motivosCancelacion", asJson(selectRecords<Motivo>(db, "WHERE r.clase = 'C' ORDER BY r.nombre"))},
                {"camilleros", bearers},
                {"pacientes", patients}};
}

// The transfer's notes, and the bearer's transfer events from its creation until it closed. The
// events carry the device's time, which may run a little ahead of the service's.
std::optional<Json> transferHistory(Hospital &h, qint32 id)
{
    Database &db = h.database();
    auto guard = db.lock();
    const auto t = h.traslado(id);
    if (!t)
        return std::nullopt;
    const qint64 slack = 60 * DateTime::TicksPerSecond;
    const qint64 until = codes::isActiveState(t->idEstado) ? std::numeric_limits<qint64>::max()
                                                           : t->fechaModificacion.ticks() + slack;
    const SqlParams p{qint64(id)};
    return Json{
        {"traslado", asJson(*t)},
        {"observaciones", asJson(selectRecords<TrasladoObservacion>(db, "WHERE r.idTraslado = ?1 ORDER BY r.fechaHora, r.idTrasladoObservacion", p))},
        {"eventos", asJson(selectRecords<UsuarioCamilleroObservacion>(
                        db,
                        "WHERE r.idUsuario = ?1 AND r.fechaHora >= ?2 AND r.fechaHora <= ?3 AND r.evento IN "
                        "('COMENZADO', 'POSTERGADO', 'REANUDADO', 'CANCELADO', 'DEMORADO', 'FINALIZADO') ORDER BY r.fechaHora, r.id",
                        {qint64(t->idUsuarioCamillero), t->fechaCreacion.ticks(), until}))},
    };
}

} // namespace service::console
