/*
 * Builds the JSON that the console shows: the board of bearers, its recent chat, the catalogue
 * lists and the patients. The board gathers what it needs in a few queries, each into a map by
 * bearer id, and then joins the maps while it goes through the bearers, instead of querying for
 * each one. The functions that run several queries hold the database lock throughout, so their
 * parts agree with each other. Null names become empty strings, so a reader finds text in those
 * fields.
 */
#include "ConsoleBoard.h"

#include "Contacts.h"
#include "Hospital.h"
#include "Schema.h"
#include "WristbandReadings.h"

#include "records/Codes.h"
#include "records/Json.h"

#include <map>

namespace service::console {

using namespace records;

namespace {

template <class R>
Json asJson(const R &record)
{
    // The record writer gives text, which is parsed back so that the record can be nested in a
    // larger JSON value.
    return Json::parse(json::write(record).toStdString());
}

template <class R>
Json asJson(const RefList<R> &list)
{
    return Json::parse(json::writeList(list).toStdString());
}

// Started and not finished, cancelled or paused: the transfer the bearer is walking.
bool isWalking(qint32 code)
{
    // The paused state needs its own test because it lies among the codes that the first two
    // conditions can let through.
    return code > codes::EstadoPendiente && codes::isActiveState(code) && code != codes::EstadoPausado;
}

qint64 ticksOf(const DateTime &t)
{
    return t.ticks();
}

} // namespace

StateNames stateNames(Hospital &h)
{
    StateNames names;
    for (const auto &e : selectRecords<TrasladoEstado>(h.database()))
        names[e->idEstado] = e->nombre.value_or(QString()).toStdString();
    return names;
}

std::string stateName(const StateNames &names, qint32 code)
{
    const auto found = names.find(code);
    // A code missing from the table still gets a readable label: 42 gives "ESTADO 42".
    return found == names.end() ? "ESTADO " + std::to_string(code) : found->second;
}

Json bearersBoard(Hospital &h, const Contacts &contacts)
{
    Database &db = h.database();
    auto guard = db.lock();
    // Read once, so the contact ages, the two-day window and midnight are all measured from the
    // same instant.
    const DateTime now = h.clock().now();
    const auto names = stateNames(h);

    // The reason of the last change to busy, when the last change was to busy: each bearer's
    // last change found from the newest of their events back.
    std::map<qint32, Json> busyReason;
    {
        // For each bearer the subquery takes the newest OCUPADO or DISPONIBLE event, with the
        // higher id winning between equal times. Other events are passed over, so they do not hide
        // the reason.
        Statement s = db.prepare("SELECT e.idUsuario, e.evento, e.observacion FROM UsuariosCamilleros u "
                                 "JOIN UsuariosCamillerosObservaciones e ON e.id = (SELECT x.id FROM UsuariosCamillerosObservaciones x "
                                 "WHERE x.idUsuario = u.idUsuario AND x.evento IN ('OCUPADO', 'DISPONIBLE') "
                                 "ORDER BY x.fechaHora DESC, x.id DESC LIMIT 1) WHERE u.idTipoUsuario = 2");
        // The reason is null when the last change was to available, or to busy without a remark. A
        // bearer with no such event gets no entry at all.
        while (s.step())
            busyReason[qint32(s.integer(0))] = s.text(1) == u"OCUPADO" && !s.isNull(2) ? Json(s.text(2).toStdString()) : Json();
    }
    std::map<qint32, Json> walking;
    std::map<qint32, int> waiting;
    {
        // The order matters: rows come by fechaHora and then by id, and the loop keeps the first
        // walking transfer it meets, so the earliest is the one shown for a bearer.
        Statement s = db.prepare("SELECT idUsuarioCamillero, idTraslado, idEstado, numeroAdmision FROM Traslados WHERE idEstado NOT IN ("
                                 + closedStates() + ") ORDER BY fechaHora, idTraslado");
        while (s.step()) {
            const auto bearer = qint32(s.integer(0));
            const auto code = qint32(s.integer(2));
            if (isWalking(code) && !walking.count(bearer))
                walking[bearer] = Json{{"idTraslado", s.integer(1)}, {"idEstado", code}, {"estado", stateName(names, code)}};
            else if (codes::isNotStartedState(code))
                ++waiting[bearer];
        }
    }
    std::map<qint32, int> unread;
    {
        Statement s = db.prepare("SELECT idUsuarioOrigen, COUNT(*) FROM Mensajes WHERE idUsuarioDestino = ?1 AND leido = 0 "
                                 "AND fechaHora > ?2 GROUP BY idUsuarioOrigen");
        // The window is two days back from now, in ticks. Only unread messages addressed to the
        // console count, grouped by the bearer who sent them.
        s.bindAll({qint64(ConsoleUser), now.ticks() - 2 * DateTime::TicksPerDay});
        while (s.step())
            unread[qint32(s.integer(0))] = int(s.integer(1));
    }

    const auto heard = contacts.all(db, now);
    // The day's wristband readings, since midnight.
    const qint64 midnight = now.ticks() - now.ticks() % DateTime::TicksPerDay;
    // Midnight is now less its remainder within the day: 3 days and 5 hours of ticks become 3 days
    // exactly.
    auto readings = wristband::countsOfDay(db, midnight);

    Json board = Json::array();
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2 ORDER BY r.apellido, r.nombre")) {
        const auto found = heard.find(u->idUsuario);
        // A bearer who has not been heard from gets a default contact instead of being left out of
        // the board.
        const Contacts::Contact c = found == heard.end() ? Contacts::Contact() : found->second;
        // The busy reason is shown only for a bearer who is not active, since an old one may still
        // be in the map. Looking up a bearer missing from the waiting or unread counts gives 0.
        // The contact age is a whole number of seconds, cut down: 90.7 becomes 90. It is null when
        // no contact is known.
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
        const wristband::Counts &read = readings[u->idUsuario];
        row["pulseras"] = {{"escaneadas", read.escaneadas}, {"tipeadas", read.tipeadas}, {"salteadas", read.salteadas}};
        board.push_back(std::move(row));
    }
    return board;
}

// The last 2 days of the console's chat with every bearer.
std::string consoleMessages(Hospital &h, const std::vector<qint32> *only)
{
    // The first two parameters are the console user and the start of the window, so the ids added
    // below are numbered from 3.
    SqlParams p{qint64(ConsoleUser), h.clock().now().ticks() - 2 * DateTime::TicksPerDay};
    std::string where = "WHERE (r.idUsuarioOrigen = ?1 OR r.idUsuarioDestino = ?1) AND r.fechaHora > ?2";
    // A null pointer asks for the whole window. A list narrows it to those ids, still within the
    // two days and the console's own chat, and an empty list selects nothing.
    if (only) {
        std::string marks;
        for (qint32 id : *only) {
            p.push_back(qint64(id));
            // Each mark carries the position its id has just taken in the parameters: ids 7 and 9
            // give "?3, ?4". The ids are bound and never written into the SQL text.
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(p.size());
        }
        where = "WHERE r.id IN (" + (marks.empty() ? std::string("NULL") : marks) + ") AND (r.idUsuarioOrigen = ?1 OR r.idUsuarioDestino = ?1) AND r.fechaHora > ?2";
    }
    return json::writeList(selectRecords<Mensaje>(h.database(), where + " ORDER BY r.fechaHora, r.id", p)).toStdString();
}

Json catalogue(Hospital &h)
{
    Database &db = h.database();
    auto guard = db.lock();
    // Written field by field instead of through asJson, because the full user record also has a
    // password, which must not reach this list.
    Json bearers = Json::array();
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2 ORDER BY r.apellido, r.nombre"))
        bearers.push_back({{"idUsuario", u->idUsuario},
                           {"nombre", u->nombre.value_or(QString()).toStdString()},
                           {"apellido", u->apellido.value_or(QString()).toStdString()}});
    // The lists go out in the order the form shows them unless it sorts again: most by name, types
    // and states by id. Of the reasons, only those of class C are given.
    return Json{{"sitios", asJson(selectRecords<Sitio>(db, "ORDER BY r.nombre"))},
                {"mediosTransportes", asJson(selectRecords<MedioTransporte>(db, "ORDER BY r.nombre"))},
                {"accesoriosCuidados", asJson(selectRecords<AccesorioCuidado>(db, "ORDER BY r.nombre"))},
                {"trasladosTipos", asJson(selectRecords<TrasladoTipo>(db, "ORDER BY r.id"))},
                {"trasladosEstados", asJson(selectRecords<TrasladoEstado>(db, "ORDER BY r.idEstado"))},
                {"motivosCancelacion", asJson(selectRecords<Motivo>(db, "WHERE r.clase = 'C' ORDER BY r.nombre"))},
                {"camilleros", bearers}};
}

// The hospital's patients, for the form: a long list, asked for only when the form opens.
Json patients(Hospital &h)
{
    Database &db = h.database();
    auto guard = db.lock();
    // Starting from an explicit array makes a hospital without patients answer [] and not null.
    // Only the five fields below are sent, which keeps a long list small.
    Json patients = Json::array();
    for (const auto &p : selectRecords<Paciente>(db, "ORDER BY r.apellido, r.nombre"))
        patients.push_back({{"numeroAdmision", p->numeroAdmision.value_or(QString()).toStdString()},
                            {"nombre", p->nombre.value_or(QString()).toStdString()},
                            {"apellido", p->apellido.value_or(QString()).toStdString()},
                            {"tipoPaciente", p->tipoPaciente.value_or(QString()).toStdString()},
                            {"cama", p->cama.value_or(QString()).toStdString()}});
    return patients;
}

} // namespace service::console
