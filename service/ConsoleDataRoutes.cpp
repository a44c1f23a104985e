// The console's reads (the state it polls, the lists of its forms, a transfer's history) and
// its writes: a new transfer, a reassignment, a cancellation, a message, read marks.

#include "AdminAccess.h"
#include "ConsoleBoard.h"
#include "ConsoleDesk.h"
#include "ConsoleRoutes.h"
#include "Hospital.h"
#include "RouteSupport.h"

#include "records/Codes.h"

namespace service {

using namespace records;
using console::Json;

namespace {

// Bodies here are built as Json values and turned into text just once, on the way out. The poll is
// the exception: it pastes ready-made JSON text together and calls replyJson itself.
void reply(httplib::Response &res, const Json &body, int status = 200)
{
    replyJson(res, QByteArray::fromStdString(body.dump()), status);
}

// Every refusal has the same shape, an object with the single field "error", whose text is written
// in Spanish for the user.
void refuse(httplib::Response &res, int status, const std::string &message)
{
    reply(res, Json{{"error", message}}, status);
}

// On false the response has already been filled in, so a caller just returns. On true the body is
// certain to be an object, which lets the field readers below call find on it without checking
// again.
bool parse(const httplib::Request &req, httplib::Response &res, Json &body)
{
    // This has to come before the parser sees the body; when it refuses, it has answered by
    // itself.
    if (refuseDeepBody(req, res))
        return false;
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so ends in the same 400 as an array or a bare number.
    body = Json::parse(req.body, nullptr, false);
    if (body.is_object())
        return true;
    refuse(res, 400, "Solicitud mal formada.");
    return false;
}

// A page that fell this far behind (asleep, offline) gets the whole day again: cheaper than a
// list of keys that long.
constexpr qint64 MaxChangesAnswered = 2000;

// Accepts plain digits only, so a sign, a space or an empty parameter gives none. The limit of 18
// digits keeps stoll from throwing, since 999999999999999999 still fits in 64 bits.
std::optional<qint64> changeNumber(const std::string &text)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// Absent, null, "7" and 7.0 all give none; only a JSON integer such as 7 passes. The caller
// decides whether none is an error, as for the bearer, or a field left out, as for the means of
// transport.
std::optional<qint32> intField(const Json &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint32>();
}

// A yes/no of the form: false when absent, none when it is something else.
std::optional<bool> boolField(const Json &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return false;
    return it->is_boolean() ? std::optional<bool>(it->get<bool>()) : std::nullopt;
}

// A list of ids of the form: empty when absent, none when it is not a list.
std::optional<Json> listField(const Json &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return Json::array();
    return it->is_array() ? std::optional<Json>(*it) : std::nullopt;
}

// A missing field, one that is not a string and one of blanks alone all come back empty, so
// callers need a single isEmpty test for "not filled in".
QString textField(const Json &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed() : QString();
}

// User type 2 is the bearers' type, the same one the desk's queries filter on. An id with no user
// is simply not a bearer.
bool isBearer(Hospital &h, qint32 id)
{
    const auto u = h.usuario(id);
    return u && u->idTipoUsuario == 2;
}

bool siteExists(Hospital &h, qint32 id)
{
    return h.database().scalar("SELECT COUNT(*) FROM Sitios WHERE idSitio = ?1", {qint64(id)}) > 0;
}

// A patient whose name the console does not know: a record of its own, so the bearer's card has
// one to show, of the anonymous kind (no wristband readings).
QString newAnonymousPatient(Hospital &h)
{
    // The count is only a first guess at a free number, and the loop settles it. With 3 anonymous
    // patients it tries ANON-0004, and if that admission number is taken, ANON-0005. The caller
    // must hold the writers' turn, or two requests could settle on the same number.
    const qint64 n = h.database().scalar("SELECT COUNT(*) FROM Pacientes WHERE tipoPaciente = 'A'") + 1;
    QString number;
    for (qint64 i = n;; ++i) {
        // Four digits is the least width, not a limit: 12 gives ANON-0012 and 12345 gives
        // ANON-12345.
        number = QStringLiteral("ANON-%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!h.database().scalar("SELECT COUNT(*) FROM Pacientes WHERE numeroAdmision = ?1", {number}))
            break;
    }
    Paciente p;
    p.numeroAdmision = number;
    p.nombre = QStringLiteral("PACIENTE");
    p.apellido = QStringLiteral("ANÓNIMO");
    p.tipoPaciente = QString(codes::PacienteAnonimo);
    h.saveCatalogue(p);
    return number;
}

// The new transfer from the form, or why it cannot be made.
std::optional<std::string> newTransfer(Hospital &h, const Json &body, qint32 consoleUser, Json *answer)
{
    // The record is filled in as the fields are checked, and nothing is stored until the rest of
    // the form has passed. An early return therefore leaves no trace in the database, not even an
    // anonymous patient.
    Traslado t;
    t.idUsuarioConsola = consoleUser;
    t.idEstado = codes::EstadoAsignado;
    const auto bearer = intField(body, "idUsuarioCamillero");
    if (!bearer || !isBearer(h, *bearer))
        return "Elija un camillero.";
    t.idUsuarioCamillero = *bearer;
    const auto origin = intField(body, "idSitioOrigen");
    if (!origin || !siteExists(h, *origin))
        return "Elija el origen.";
    t.idSitioOrigen = *origin;
    const auto destinoIds = listField(body, "destinos");
    const auto accesorioIds = listField(body, "accesorios");
    const auto idaYVuelta = boolField(body, "idaYVuelta");
    const auto urgente = boolField(body, "urgente");
    // None from these readers means a value of the wrong kind, not a missing one: a form without
    // "destinos" gets past here and is refused further down with its own message.
    if (!destinoIds || !accesorioIds || !idaYVuelta || !urgente)
        return "Solicitud mal formada.";
    // Destinations keep the order of the form, and the first one that is not an existing site
    // refuses the whole request.
    std::vector<qint32> destinos;
    for (const auto &d : *destinoIds) {
        if (!d.is_number_integer() || !siteExists(h, d.get<qint32>()))
            return "Un destino no existe.";
        destinos.push_back(d.get<qint32>());
    }
    if (destinos.empty())
        return "Elija al menos un destino.";
    std::vector<qint32> accesorios;
    for (const auto &a : *accesorioIds) {
        if (!a.is_number_integer()
            || !h.database().scalar("SELECT COUNT(*) FROM AccesoriosCuidados WHERE idAccesorioCuidado = ?1", {a.get<qint64>()}))
            return "Un accesorio no existe.";
        accesorios.push_back(a.get<qint32>());
    }
    // The type and the means are optional: when either is absent, the field stays as a new
    // Traslado has it.
    if (const auto type = intField(body, "idTipoTraslado"))
        t.idTipoTraslado = *type;
    if (const auto means = intField(body, "idMedioTransporte"))
        t.idMedioTransporte = *means;
    t.idaYVuelta = *idaYVuelta;
    // No time given means now. A time that is given but cannot be read is refused and not replaced
    // by the present, which would quietly move the transfer.
    const QString when = textField(body, "fechaHora");
    if (when.isEmpty()) {
        t.fechaHora = h.clock().now();
    } else if (const auto parsed = DateTime::fromIso(when)) {
        t.fechaHora = *parsed;
    } else {
        return "La fecha y hora no es válida.";
    }
    QString note = textField(body, "observacion");
    // An urgent transfer is marked by "(*)" at the start of its note: "Silla" becomes "(*) Silla"
    // and an empty note becomes "(*)". A note that already starts with the mark is left alone, so
    // it is not marked twice.
    if (*urgente && !note.startsWith(QLatin1String("(*)")))
        note = note.isEmpty() ? QStringLiteral("(*)") : QStringLiteral("(*) ") + note;
    t.observacion = note;

    // Held until the function returns, so no other writer comes between the look-up of the
    // patient, or the choice of an anonymous number, and the saving of the transfer.
    auto write = h.database().write();
    const QString patient = textField(body, "numeroAdmision");
    if (patient.isEmpty()) {
        t.numeroAdmision = newAnonymousPatient(h);
    } else if (h.database().scalar("SELECT COUNT(*) FROM Pacientes WHERE numeroAdmision = ?1", {patient})) {
        t.numeroAdmision = patient;
    } else {
        return "El paciente no existe.";
    }
    // The three writes stand or fall together, so a transfer is never seen without its
    // destinations. The save goes first because the record it returns carries the idTraslado the
    // other two need.
    h.database().transaction([&] {
        t = h.saveTraslado(t);
        h.setDestinos(t.idTraslado, destinos);
        h.setAccesorios(t.idTraslado, accesorios);
    });
    *answer = Json{{"idTraslado", t.idTraslado}};
    return std::nullopt;
}

// When this gives none, the 404 or 409 (or pathId's own refusal) has been sent and the caller must
// add nothing. Callers take the writers' turn first, so the state checked here still holds when
// they save.
std::optional<Traslado> openTransfer(Hospital &h, const httplib::Request &req, httplib::Response &res)
{
    qint32 id = 0;
    if (!pathId(req, 1, id, res))
        return std::nullopt;
    const auto t = h.traslado(id);
    if (!t) {
        refuse(res, 404, "El traslado no existe.");
        return std::nullopt;
    }
    if (!codes::isActiveState(t->idEstado)) {
        refuse(res, 409, "El traslado ya está cerrado.");
        return std::nullopt;
    }
    return *t;
}

void addReads(Routes &server, ConsoleState state)
{
    // The board and what needs attention always (their times move); of the day's transfers and
    // the chat, the rows changed after the change number the page holds, or all of them when it
    // holds none (or one the service no longer keeps).
    server.Get("/console/api/estado", [state](const httplib::Request &req, httplib::Response &res) {
        Hospital &h = state.hospital;
        // One guard covers the change number and the rows, and the number is read first. A number
        // read after the rows could count a change the page never received, and the next poll
        // would skip it.
        auto guard = h.database().lock();
        const qint64 last = h.lastChange();
        std::string body = Json{{"cambio", std::to_string(last)},
                                {"ahora", h.clock().now().toIso().toStdString()},
                                {"camilleros", console::bearersBoard(h, state.contacts)},
                                {"atencion", console::attention(h, state.contacts)}}
                               .dump();
        // Takes off the closing brace so that the lists, already JSON text, can be appended
        // without parsing them again. Each branch below has to put the brace back.
        body.pop_back();
        // An unreadable number counts as no number, which leads to the whole day and not to an
        // error.
        const auto held = changeNumber(req.get_param_value("cambio"));
        // A page that opens asks for its first screenful first ("primeros"), the rest right after.
        const auto first = changeNumber(req.get_param_value("primeros"));
        // Only a page that holds nothing yet gets the partial reply. With primeros=40 it receives
        // the top 40 transfers, the whole chat and "parcial"; a value of 0 or above 1000 is
        // ignored and the full reply follows.
        if (first && *first > 0 && *first <= 1000 && !held) {
            body += ",\"parcial\":true,\"traslados\":" + console::transfersOfTheDay(h, nullptr, nullptr, int(*first))
                    + ",\"mensajes\":" + console::consoleMessages(h) + "}";
        } else if (!held || *held > last || *held < h.oldestChange() - 1 || last - *held > MaxChangesAnswered) {
            // The page holds nothing usable, so it gets everything, with "completo" to tell it
            // from a list of changes. The minus one in the test matters: if the oldest change kept
            // is 501, a page at 500 lacks nothing, while one at 499 would miss change 500.
            body += ",\"completo\":true,\"traslados\":" + console::transfersOfTheDay(h)
                    + ",\"mensajes\":" + console::consoleMessages(h) + "}";
        } else if (*held < last) {
            std::vector<qint32> transfers, messages, gone;
            // DISTINCT reads a row changed several times only once. A change names a transfer or a
            // message, and a null idTraslado tells that it is a message.
            Statement s = h.database().prepare("SELECT DISTINCT idTraslado, idMensaje FROM CambiosConsola WHERE numero > ?1");
            s.bind(1, *held);
            while (s.step())
                (s.isNull(0) ? messages : transfers).push_back(qint32(s.integer(s.isNull(0) ? 1 : 0)));
            // Both lists are passed even when empty: an empty list asks for no rows, while a null
            // pointer would ask for all. Changed transfers that are no longer the day's go out as
            // ids in "quitados", for the page to drop.
            body += ",\"traslados\":" + console::transfersOfTheDay(h, &transfers, &gone) + ",\"quitados\":" + Json(gone).dump()
                    + ",\"mensajes\":" + console::consoleMessages(h, &messages) + "}";
        } else {
            // Nothing has changed, so the lists are left out altogether; an empty list would not
            // say the same as a missing one.
            body += "}";
        }
        replyJson(res, QByteArray::fromStdString(body));
    });
    server.Get("/console/api/catalogo", [state](const httplib::Request &, httplib::Response &res) {
        reply(res, console::catalogue(state.hospital));
    });
    server.Get("/console/api/pacientes", [state](const httplib::Request &, httplib::Response &res) {
        reply(res, console::patients(state.hospital));
    });
    server.Get(R"(/console/api/traslados/(\d+))", [state](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        const auto history = console::transferHistory(state.hospital, id);
        history ? reply(res, *history) : refuse(res, 404, "El traslado no existe.");
    });
}

// The three writes share a pattern: read the body, check it, write, and answer with the transfer's
// id. Both changes to an existing transfer go through openTransfer, so a closed one cannot be
// altered here.
void addTransferWrites(Routes &server, ConsoleState state)
{
    server.Post("/console/api/traslados", [state](const httplib::Request &req, httplib::Response &res) {
        Json body, answer;
        if (!parse(req, res, body))
            return;
        const auto session = state.access.session(req);
        // The transfer is put down to the signed-in user, or to the console's own user when there
        // is no session. A returned text is the reason for a 400; none means answer has been
        // filled in.
        const auto why = newTransfer(state.hospital, body, session ? session->idUsuario : console::ConsoleUser, &answer);
        why ? refuse(res, 400, *why) : reply(res, answer, 201);
    });
    server.Put(R"(/console/api/traslados/(\d+)/camillero)", [state](const httplib::Request &req, httplib::Response &res) {
        Json body;
        if (!parse(req, res, body))
            return;
        // Taken before the transfer is read, because the whole record is saved back: a change by
        // another writer in between would be overwritten with old values.
        auto write = state.hospital.database().write();
        auto t = openTransfer(state.hospital, req, res);
        if (!t)
            return;
        const auto bearer = intField(body, "idUsuarioCamillero");
        if (!bearer || !isBearer(state.hospital, *bearer))
            return refuse(res, 400, "Elija un camillero.");
        t->idUsuarioCamillero = *bearer;
        state.hospital.saveTraslado(*t);
        reply(res, Json{{"idTraslado", t->idTraslado}});
    });
    server.Post(R"(/console/api/traslados/(\d+)/cancelar)", [state](const httplib::Request &req, httplib::Response &res) {
        Json body;
        if (!parse(req, res, body))
            return;
        const QString reason = textField(body, "motivo");
        if (reason.isEmpty())
            return refuse(res, 400, "Escriba el motivo de la cancelación.");
        auto write = state.hospital.database().write();
        auto t = openTransfer(state.hospital, req, res);
        if (!t)
            return;
        const auto session = state.access.session(req);
        // The closing state and the reason are written together, so a transfer cannot end up
        // cancelled with no observation to explain it.
        state.hospital.database().transaction([&] {
            t->idEstado = codes::EstadoServidor11;
            state.hospital.saveTraslado(*t);
            TrasladoObservacion o;
            o.idTraslado = t->idTraslado;
            o.idUsuario = session ? session->idUsuario : console::ConsoleUser;
            o.idTipoObservacion = codes::ObservacionCancelacion;
            o.observacion = reason;
            // One reading of the clock serves both fields, so they cannot differ.
            o.fechaHora = o.fechaCreacion = state.hospital.clock().now();
            state.hospital.addObservacion(o);
        });
        reply(res, Json{{"idTraslado", t->idTraslado}});
    });
}

void addMessageWrites(Routes &server, ConsoleState state)
{
    server.Post("/console/api/mensajes", [state](const httplib::Request &req, httplib::Response &res) {
        Json body;
        if (!parse(req, res, body))
            return;
        const auto to = intField(body, "idUsuarioDestino");
        const QString text = textField(body, "mensaje");
        if (!to || !isBearer(state.hospital, *to))
            return refuse(res, 400, "Elija un camillero.");
        if (text.isEmpty())
            return refuse(res, 400, "Escriba el mensaje.");
        Mensaje m;
        // The sender is the console's user whoever is signed in, unlike in transfers and
        // cancellations. The query for read marks looks for the bearers' replies under this same
        // user.
        m.idUsuarioOrigen = console::ConsoleUser;
        m.idUsuarioDestino = *to;
        m.mensaje = text;
        m.tipo = QStringLiteral("C");
        auto write = state.hospital.database().write(); // the stamp is taken in the writers' turn
        m.fechaHora = state.hospital.clock().next();
        reply(res, Json{{"id", state.hospital.addMensaje(m).id}}, 201);
    });
    // The bearer's messages to the console have been read at the console.
    server.Put("/console/api/mensajes/leidos", [state](const httplib::Request &req, httplib::Response &res) {
        Json body;
        if (!parse(req, res, body))
            return;
        const auto from = intField(body, "idUsuario");
        if (!from)
            return refuse(res, 400, "Elija un camillero.");
        Hospital &h = state.hospital;
        h.database().transaction([&] {
            // The ids are gathered before anything is updated, since the query selects on the very
            // column the updates change, and each id is needed again to note its change.
            std::vector<qint32> unread;
            Statement s = h.database().prepare("SELECT id FROM Mensajes WHERE idUsuarioOrigen = ?1 AND idUsuarioDestino = ?2 AND leido = 0");
            s.bindAll({qint64(*from), qint64(console::ConsoleUser)});
            while (s.step())
                unread.push_back(qint32(s.integer(0)));
            for (qint32 id : unread) {
                h.database().exec("UPDATE Mensajes SET leido = 1 WHERE id = ?1", {qint64(id)});
                // Noted message by message and with no transfer, so that polls send the new read
                // mark to the other open pages. With nothing unread, no change is noted and the
                // answer is still an empty object.
                h.noteChange(std::nullopt, id);
            }
        });
        reply(res, Json::object());
    });
}

} // namespace

// Each handler keeps its own copy of state, but the Hospital in it is a reference, so the Hospital
// must outlive the server.
void addConsoleDataRoutes(Routes &server, ConsoleState state)
{
    addReads(server, state);
    addTransferWrites(server, state);
    addMessageWrites(server, state);
}

} // namespace service
