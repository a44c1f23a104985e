// The console's transfers: the day's list (whole or only the rows that changed) and one
// transfer's history, each from the transfer's own records.
#include "ConsoleBoard.h"
#include "Hospital.h"
#include "Schema.h"
#include "TypedCodes.h"

#include "records/Codes.h"
#include "records/Json.h"

#include <map>
#include <set>

namespace service::console {

using namespace records;

namespace {

template <class R>
Json asJson(const R &record)
{
    // Parses the text the record writer makes, so a record has the same field names and formats
    // here as in any other output of json::write.
    return Json::parse(json::write(record).toStdString());
}

Json isoOrNull(const Statement &s, int column)
{
    return s.isNull(column) ? Json() : Json(DateTime(s.integer(column), DateTime::Kind::Unspecified).toIso().toStdString());
}

// A paused transfer is postponed from the board or delayed on the step screen: the last pause
// note tells which.
std::string label(const StateNames &names, qint32 code, qint32 pauseKind)
{
    if (code == codes::EstadoPausado && pauseKind == codes::ObservacionDemora)
        return "DEMORADO";
    if (code == codes::EstadoPausado && pauseKind == codes::ObservacionPostergacion)
        return "POSTERGADO";
    // Reached by a paused transfer with no pause note too: its kind is then 0, and it gets the
    // plain name of its state.
    return stateName(names, code);
}

// Looked up by idTraslado while the rows are built. A transfer without an entry simply had nothing
// to add, and rowsOf puts the default in its place.
struct Extras {
    // The ids already joined as JSON text, such as "12,7", ready to go between brackets.
    std::map<qint32, std::string> destinos;
    std::map<qint32, qint32> pauseKind;
    std::map<qint32, std::pair<Json, Json>> entrega; // assigned, seen
};

// What a row adds to the record, for the transfers `where` selects (alias r, parameters `p`).
Extras extrasOf(Database &db, const std::string &where, const SqlParams &p)
{
    // Three queries of their own instead of joins in the main one, where a transfer with two
    // destinations would come out as two rows.
    Extras x;
    Statement d = db.prepare("SELECT d.idTraslado, d.idDestino FROM TrasladosDestinos d JOIN Traslados r ON r.idTraslado = d.idTraslado WHERE "
                             + where + " ORDER BY d.idTraslado, d.orden, d.id");
    d.bindAll(p);
    while (d.step()) {
        std::string &list = x.destinos[qint32(d.integer(0))];
        list += (list.empty() ? "" : ",") + std::to_string(d.integer(1));
    }
    // Ascending ids make the loop below overwrite older notes, so the latest pause note wins. The
    // parentheses keep `where` in one piece should it contain an OR.
    Statement o = db.prepare("SELECT o.idTraslado, o.idTipoObservacion FROM TrasladosObservaciones o JOIN Traslados r ON "
                             "r.idTraslado = o.idTraslado WHERE r.idEstado = " + std::to_string(codes::EstadoPausado)
                             + " AND o.idTipoObservacion IN (15, 17) AND (" + where + ") ORDER BY o.idTrasladoObservacion");
    o.bindAll(p);
    while (o.step())
        x.pauseKind[qint32(o.integer(0))] = qint32(o.integer(1));
    // Joining on the bearer as well leaves out a delivery noted for somebody who no longer has the
    // transfer.
    Statement e = db.prepare("SELECT e.idTraslado, e.asignado, e.visto FROM TrasladosEntregas e JOIN Traslados r ON "
                             "r.idTraslado = e.idTraslado AND r.idUsuarioCamillero = e.idUsuarioCamillero WHERE " + where);
    e.bindAll(p);
    while (e.step())
        x.entrega[qint32(e.integer(0))] = {isoOrNull(e, 1), isoOrNull(e, 2)};
    return x;
}

std::string optional(const Statement &s, int column)
{
    // The word null goes unquoted into the row's hand-built JSON.
    return s.isNull(column) ? "null" : std::to_string(s.integer(column));
}

std::string iso(qint64 ticks)
{
    return DateTime(ticks, DateTime::Kind::Unspecified).toIso().toStdString();
}

// The day's rows carry what the list and the board show, no more: a long day's first answer is
// most of the page's load. Ordered by their time.
std::vector<std::pair<qint32, std::string>> rowsOf(Database &db, std::string where, SqlParams p, const StateNames &names,
                                                   int first = 0)
{
    // The limit sits in a subquery over ids so that the extras and the main query pick the same
    // transfers. Its number follows the parameters already there: with one in `p`, the limit is
    // ?2. Zero means no limit. `p` and `where` are copies, so the caller's stay as they were.
    if (first > 0) {
        p.push_back(qint64(first));
        where = "r.idTraslado IN (SELECT r.idTraslado FROM Traslados r WHERE " + where + " ORDER BY r.fechaHora, r.idTraslado LIMIT ?"
                + std::to_string(p.size()) + ")";
    }
    Extras x = extrasOf(db, where, p);
    // The left join keeps a transfer whose admission number matches no patient; both name columns
    // are then null and the number is shown instead.
    Statement s = db.prepare("SELECT r.idTraslado, r.fechaHora, r.numeroAdmision, r.idSitioOrigen, r.idTipoTraslado, r.idMedioTransporte, "
                             "r.idUsuarioCamillero, r.idEstado, r.idaYVuelta, r.observacion, r.fechaCreacion, pa.apellido, pa.nombre "
                             "FROM Traslados r LEFT JOIN Pacientes pa ON pa.numeroAdmision = r.numeroAdmision WHERE "
                             + where + " ORDER BY r.fechaHora, r.idTraslado");
    s.bindAll(p);
    std::vector<std::pair<qint32, std::string>> rows;
    while (s.step()) {
        const auto id = qint32(s.integer(0));
        const auto code = qint32(s.integer(7));
        const auto pause = x.pauseKind.find(id);
        // Without a delivery for the present bearer, the row gives the creation time as `asignado`
        // and null as `visto`, the same rule noteSeen applies to transfers older than the
        // deliveries.
        const auto entrega = x.entrega.find(id);
        const auto destinos = x.destinos.find(id);
        // The patient as the list shows it, "APELLIDO, NOMBRE", or the admission number of one unknown.
        const QString patient = s.isNull(11) && s.isNull(12) ? s.text(2)
                                                             : (s.text(11) + QStringLiteral(", ") + s.text(12)).toUpper();
        // Written as text, not built as JSON objects, so everything free-form (admission number,
        // patient, state name) must pass through Json(...).dump() for its quotes and escapes. The
        // rest are numbers, booleans and ISO times that need none.
        std::string row = "{\"idTraslado\":" + std::to_string(id) + ",\"fechaHora\":\"" + iso(s.integer(1)) + "\",\"numeroAdmision\":"
                          + (s.isNull(2) ? std::string("null") : Json(s.text(2).toStdString()).dump())
                          + ",\"paciente\":" + Json(patient.toStdString()).dump()
                          + ",\"idSitioOrigen\":" + std::to_string(s.integer(3)) + ",\"idTipoTraslado\":" + optional(s, 4)
                          + ",\"idMedioTransporte\":" + optional(s, 5) + ",\"idUsuarioCamillero\":" + std::to_string(s.integer(6))
                          + ",\"idEstado\":" + std::to_string(code) + ",\"idaYVuelta\":" + (s.integer(8) ? "true" : "false")
                          + ",\"urgente\":" + (!s.isNull(9) && s.text(9).startsWith(QLatin1String("(*)")) ? "true" : "false")
                          + ",\"estado\":" + Json(label(names, code, pause == x.pauseKind.end() ? 0 : pause->second)).dump()
                          + ",\"destinos\":[" + (destinos == x.destinos.end() ? std::string() : destinos->second) + "]"
                          + ",\"asignado\":" + (entrega != x.entrega.end() ? entrega->second.first : Json(iso(s.integer(10)))).dump()
                          + ",\"visto\":" + (entrega != x.entrega.end() ? entrega->second.second : Json()).dump() + "}";
        // The id travels beside the text so that transfersOfTheDay can tell which transfers were
        // listed without parsing the row.
        rows.emplace_back(id, std::move(row));
    }
    return rows;
}

} // namespace

// As three index lookups joined: one condition with ORs would read every transfer ever made.
std::string dayClause()
{
    // Whoever uses this clause must bind the start of the window, in ticks, as ?1. UNION drops
    // duplicates, so a transfer that is both open and due counts once.
    return "r.idTraslado IN (SELECT idTraslado FROM Traslados WHERE fechaHora >= ?1 UNION SELECT idTraslado FROM Traslados "
           "WHERE fechaModificacion >= ?1 UNION SELECT idTraslado FROM Traslados WHERE idEstado NOT IN (" + closedStates() + "))";
}

// Open, or due or changed (closed) within the last 24 hours: a list that does not empty itself
// at midnight.
std::string transfersOfTheDay(Hospital &h, const std::vector<qint32> *only, std::vector<qint32> *gone, int first)
{
    Database &db = h.database();
    auto guard = db.lock();
    // Must stay the first parameter, since both forms of the condition compare with ?1; ids and
    // the limit are numbered after it.
    SqlParams p{h.clock().now().ticks() - DateTime::TicksPerDay};
    std::string where = dayClause();
    if (only) {
        // A few rows by their keys, each then held to the day's condition.
        std::string marks;
        // Ids take the numbers from ?2 on: for 5 and 9 the marks are "?2, ?3". An empty list
        // becomes IN (NULL), which matches nothing, so the answer is "[]".
        for (qint32 id : *only) {
            p.push_back(qint64(id));
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(p.size());
        }
        where = "r.idTraslado IN (" + (marks.empty() ? std::string("NULL") : marks) + ") AND (r.idEstado NOT IN (" + closedStates()
                + ") OR r.fechaHora >= ?1 OR r.fechaModificacion >= ?1)";
    }
    std::set<qint32> listed;
    std::string list = "[";
    for (auto &[id, row] : rowsOf(db, where, p, stateNames(h), first)) {
        // The opening bracket alone has size 1, so the first row gets no comma before it.
        if (list.size() > 1)
            list += ',';
        list += row;
        listed.insert(id);
    }
    // An id asked for but not listed has been deleted or no longer meets the day's condition, and
    // the caller learns of it here. A limit in `first` would also report the ids it cuts off.
    if (only && gone)
        for (qint32 id : *only)
            if (!listed.count(id))
                gone->push_back(id);
    return list + "]";
}

namespace {

// Gathers the codes of the transfer's transport, places, accessories and patient, against which
// transferHistory judges the readings typed by hand.
typed::Expected expectedOf(Hospital &h, const Traslado &t, const Json &destinos, const Json &accesorios)
{
    Database &db = h.database();
    // An id with no row, or a row with a null code, gives an empty string rather than an error.
    const auto code = [&](const std::string &sql, qint64 id) {
        Statement s = db.prepare(sql);
        s.bind(1, id);
        return s.step() && !s.isNull(0) ? s.text(0) : QString();
    };
    typed::Expected e;
    if (t.idMedioTransporte)
        e.medio = code("SELECT codigo FROM MediosTransportes WHERE idMedioTransporte = ?1", *t.idMedioTransporte);
    e.origen = code("SELECT codigo FROM Sitios WHERE idSitio = ?1", t.idSitioOrigen);
    // These ids come from the JSON row, not from a query, so they keep the order extrasOf gave
    // them.
    for (const auto &d : destinos)
        e.destinos << code("SELECT codigo FROM Sitios WHERE idSitio = ?1", d.get<qint64>());
    for (const auto &a : accesorios)
        e.accesorios << code("SELECT codigo FROM AccesoriosCuidados WHERE idAccesorioCuidado = ?1", a.get<qint64>());
    if (const auto p = selectOne<Paciente>(db, "WHERE r.numeroAdmision = ?1", {table_detail::toSql(t.numeroAdmision)}))
        e.paciente = {p->numeroAdmision.value_or(QString()), p->documentoNumero.value_or(QString())};
    return e;
}

} // namespace

// The transfer's own records: its notes, its changes of state or bearer, and the bearer events
// matched to it when they came.
std::optional<Json> transferHistory(Hospital &h, qint32 id)
{
    Database &db = h.database();
    auto guard = db.lock();
    const auto t = h.traslado(id);
    if (!t)
        return std::nullopt;
    const SqlParams p{h.clock().now().ticks() - DateTime::TicksPerDay, qint64(id)};
    const auto names = stateNames(h);
    const auto own = rowsOf(db, "r.idTraslado = ?2", p, names);
    // Parsed back from text because fields are added to it below; the list's row and the history's
    // `fila` thus come from the same code.
    Json row = own.empty() ? Json::object() : Json::parse(own.front().second);
    Json accesorios = Json::array();
    {
        Statement a = db.prepare("SELECT idAccesorioCuidado FROM TrasladosAccesoriosCuidados WHERE idTraslado = ?1 ORDER BY idTrasladoAccesorioCuidado");
        a.bind(1, qint64(id));
        while (a.step())
            accesorios.push_back(a.integer(0));
    }
    row["accesorios"] = accesorios;
    // Has to follow the filling of `accesorios`. Should the row be an empty object, its `destinos`
    // reads as null, and looping over null gives no destinations.
    const typed::Expected expected = expectedOf(h, *t, row["destinos"], row["accesorios"]);

    // Keyed by note id so that a history row can claim its note; what is still here after the loop
    // has no history row.
    std::map<qint32, Json> notes;
    qint32 pauseKind = 0;
    for (const auto &o : selectRecords<TrasladoObservacion>(db, "WHERE r.idTraslado = ?1 ORDER BY r.fechaHora, r.idTrasladoObservacion",
                                                            {qint64(id)})) {
        Json note = asJson(*o);
        note["tipo"] = "observacion";
        // A reading that typed::accepted gives no verdict on gets no `rechazado` field at all,
        // which differs from false.
        if (o->idTipoObservacion == codes::ObservacionLecturaManual)
            if (const auto ok = typed::accepted(o->observacion.value_or(QString()), expected))
                note["rechazado"] = !*ok;
        if (o->idTipoObservacion == codes::ObservacionPostergacion || o->idTipoObservacion == codes::ObservacionDemora)
            pauseKind = o->idTipoObservacion;
        notes[o->idTrasladoObservacion] = std::move(note);
    }
    // In the order the service received them: the device's clock and ours need not agree.
    Json states = Json::array(), events = Json::array(), ordered = Json::array();
    // A history row is one of three kinds, told apart by its columns: noteObservacion fills
    // idObservacion, noteEvento fills idEvento, and noteTransferWrite fills neither but sets the
    // state. The order is by h.id, which grows with each write, and not by any clock.
    Statement s = db.prepare("SELECT h.fechaHora, h.idUsuario, h.porConsola, h.idEstado, h.idUsuarioCamillero, e.fechaHora, e.evento, "
                             "e.observacion, h.idEvento, h.idObservacion FROM TrasladosHistorial h LEFT JOIN "
                             "UsuariosCamillerosObservaciones e ON e.id = h.idEvento WHERE h.idTraslado = ?1 ORDER BY h.id");
    s.bind(1, qint64(id));
    std::vector<Json> rows;
    while (s.step()) {
        if (!s.isNull(9)) {
            const auto found = notes.find(qint32(s.integer(9)));
            if (found != notes.end()) {
                rows.push_back(found->second);
                // Erased once placed, or the loop over the leftovers would list it a second time.
                notes.erase(found);
            }
        } else if (!s.isNull(8)) {
            // The left join found no event, or one without a text, so there is nothing to show.
            if (s.isNull(6))
                continue;
            // Column 5 is the time in the event's own record; a state below takes column 0, the
            // time the service noted it.
            Json e = {{"tipo", "evento"}, {"fechaHora", isoOrNull(s, 5)}, {"evento", s.text(6).toStdString()},
                      {"observacion", s.isNull(7) ? Json() : Json(s.text(7).toStdString())}};
            // Copied here first, because the next line moves it away; the states below do the
            // same.
            events.push_back(e);
            rows.push_back(std::move(e));
        } else {
            const auto code = qint32(s.integer(3));
            Json st = {{"tipo", "estado"}, {"fechaHora", isoOrNull(s, 0)}, {"idUsuario", s.integer(1)}, {"porConsola", s.integer(2) != 0},
                       {"idEstado", code}, {"estado", label(names, code, code == codes::EstadoPausado ? pauseKind : 0)},
                       {"idUsuarioCamillero", s.integer(4)}};
            states.push_back(st);
            rows.push_back(std::move(st));
        }
    }
    // Notes the service kept before it kept their order come first, by their own time.
    for (auto &[key, note] : notes)
        ordered.push_back(note);
    // Comparing ISO text of one format compares the times. The map handed the notes over by id,
    // and a stable sort keeps that order for equal times.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Json &a, const Json &b) { return a["fechaHora"] < b["fechaHora"]; });
    // Appended after the sort, so the order of receipt in `rows` is not disturbed by the clocks.
    for (auto &r : rows)
        ordered.push_back(std::move(r));
    // Picked out of the finished list, so the notes stand in the same order here as in
    // `historial`.
    Json observaciones = Json::array();
    for (const auto &item : ordered)
        if (item["tipo"] == "observacion")
            observaciones.push_back(item);
    // `historial` mixes the three kinds in one sequence, each item marked by `tipo`; the last
    // three fields hold the same items split by kind.
    return Json{{"traslado", asJson(*t)}, {"fila", row},         {"historial", ordered},
                {"estados", states},     {"eventos", events}, {"observaciones", observaciones}};
}

} // namespace service::console
