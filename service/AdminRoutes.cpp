/*
 * Registers the JSON routes under "/admin/" for transfers, messages, events, users and catalogue
 * lists, and hands the diagnostic routes to their own function. A handler reads its id and body
 * through helpers, then works through Hospital or selects records straight from its database.
 * Changes to transfers and users start from a base record, blank for a POST and the stored one for
 * a PUT, and lay the body over it. The handlers keep a reference to the Hospital, so it must
 * outlive the server's routes.
 */
#include "AdminRoutes.h"

#include "Hospital.h"
#include "JsonOverlay.h"
#include "RouteSupport.h"

namespace service {

using namespace records;
using Json = nlohmann::json;

namespace {

bool parseBody(const httplib::Request &req, httplib::Response &res, Json &body)
{
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    // Arrays and bare values are refused as well, since the callers look fields up by name.
    body = Json::parse(req.body, nullptr, false);
    if (!body.is_discarded() && body.is_object())
        return true;
    // The refusal is answered here, so a caller that gets false must return without replying
    // again.
    replyText(res, 400, "expected a JSON object");
    return false;
}

std::vector<qint32> idList(const Json &value)
{
    std::vector<qint32> ids;
    // Items that are not integers are skipped without an error: [3, "x", 5] gives 3 and 5. A JSON
    // null has no items and gives an empty list.
    for (const auto &item : value)
        if (item.is_number_integer())
            ids.push_back(item.get<qint32>());
    return ids;
}

QByteArray transferDetail(Hospital &h, qint32 id)
{
    auto t = h.traslado(id);
    // An empty result means that the transfer does not exist; the GET handler turns it into a 404.
    if (!t)
        return {};
    Database &db = h.database();
    const SqlParams p{qint64(id)};
    auto pausa = h.pausa(id);
    // The parts are already JSON text, so they are joined as they are. A transfer that is not
    // paused carries a literal null, which keeps the key present for the reader.
    return "{\"traslado\":" + json::write(*t) + ",\"destinos\":"
           + json::writeList(selectRecords<TrasladoDestino>(db, "WHERE r.idTraslado = ?1 ORDER BY r.orden", p))
           + ",\"accesorios\":"
           + json::writeList(selectRecords<TrasladoAccesorioCuidado>(db, "WHERE r.idTraslado = ?1", p))
           + ",\"observaciones\":"
           + json::writeList(selectRecords<TrasladoObservacion>(db, "WHERE r.idTraslado = ?1 ORDER BY r.fechaHora", p))
           + ",\"pausa\":" + (pausa ? json::write(*pausa) : QByteArray("null")) + "}";
}

// Creates (id 0) or changes a transfer from the console's fields, then its destinations and
// accessories when the body lists them; "enSegundos" sets fechaHora relative to now.
void saveTransfer(Hospital &h, Traslado base, const httplib::Request &req, httplib::Response &res)
{
    Json body;
    if (!parseBody(req, res, body))
        return;
    QString error;
    // Kept aside because the overlay could bring another id from the body. It is put back before
    // saving, so the path, or 0 for a new transfer, decides which record is written.
    const qint32 id = base.idTraslado;
    // The three names listed are body fields that are dealt with below and are not fields of the
    // transfer record.
    auto traslado = overlay(base, body, &error, {"destinos", "accesorios", "enSegundos"});
    if (!traslado)
        return replyText(res, 400, "invalid transfer: " + error.toStdString());
    // Due a number of seconds from now, so a test or the console need not know the service's clock.
    if (body.contains("enSegundos")) {
        if (!body["enSegundos"].is_number())
            return replyText(res, 400, "invalid transfer: enSegundos is not a number");
        // Runs after the overlay, so it wins over a fechaHora in the same body. A value of 90
        // makes the transfer due a minute and a half from now, and a negative one puts it in the
        // past.
        traslado->fechaHora = h.clock().now().addSeconds(body["enSegundos"].get<double>());
    }
    traslado->idTraslado = id;
    // Held to the end of the function, so the transfer, its two lists and the detail read back for
    // the answer belong to one turn of writing.
    auto write = h.database().write();
    // Saved before the lists because they need its id, which a new transfer has only from here on.
    const Traslado saved = h.saveTraslado(*traslado);
    // A key left out of the body leaves that list alone, while an empty array is passed on as an
    // empty list.
    if (body.contains("destinos"))
        h.setDestinos(saved.idTraslado, idList(body["destinos"]));
    if (body.contains("accesorios"))
        h.setAccesorios(saved.idTraslado, idList(body["accesorios"]));
    replyJson(res, transferDetail(h, saved.idTraslado), id ? 200 : 201);
}

// The console never needs a bearer's password back.
QByteArray withoutPasswords(RefList<UsuarioCamillero> users)
{
    // The passwords are cleared in the records themselves, so the list should be one just selected
    // for the answer, as its caller does.
    for (auto &u : users)
        u->password.reset();
    return json::writeList(users);
}

QByteArray withoutPassword(UsuarioCamillero user)
{
    // Works on its own copy, so the record the caller holds keeps its password.
    user.password.reset();
    return json::write(user);
}

// One instance for each record type, all with the same signature, so that the catalogue route can
// keep them in one table of function pointers.
template <class R>
void saveCatalogueRecord(Hospital &h, const httplib::Request &req, httplib::Response &res)
{
    if (auto record = readBody<R>(req, res))
        replyJson(res, json::write(h.saveCatalogue(*record)));
}

void addTransferRoutes(Routes &server, Hospital &h)
{
    server.Get("/admin/traslados", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 bearer = 0;
        // Without the parameter every transfer is listed; with it, only those of that bearer.
        if (!req.has_param("idUsuario"))
            return replyJson(res, json::writeList(selectRecords<Traslado>(h.database(), "ORDER BY r.fechaHora")));
        if (idParam(req, "idUsuario", bearer, res))
            replyJson(res, json::writeList(selectRecords<Traslado>(
                               h.database(), "WHERE r.idUsuarioCamillero = ?1 ORDER BY r.fechaHora", {qint64(bearer)})));
    });
    server.Get(R"(/admin/traslados/(\d+))", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        const QByteArray detail = transferDetail(h, id);
        detail.isEmpty() ? replyText(res, 404, "unknown transfer") : replyJson(res, detail);
    });
    server.Post("/admin/traslados", [&h](const httplib::Request &req, httplib::Response &res) {
        Traslado base;
        base.idUsuarioConsola = 16;
        base.fechaHora = h.clock().now();
        saveTransfer(h, base, req, res);
    });
    server.Put(R"(/admin/traslados/(\d+))", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        // The stored transfer is the base, so the body is laid over its present values and not
        // over blank ones.
        auto stored = h.traslado(id);
        stored ? saveTransfer(h, *stored, req, res) : replyText(res, 404, "unknown transfer");
    });
    server.Post(R"(/admin/traslados/(\d+)/observaciones)", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        Json body;
        if (!pathId(req, 1, id, res) || !parseBody(req, res, body))
            return;
        if (!h.traslado(id))
            return replyText(res, 404, "unknown transfer");
        TrasladoObservacion o;
        o.idTraslado = id;
        o.idUsuario = body.value("idUsuario", 16);
        o.idTipoObservacion = body.value("idTipoObservacion", 0);
        o.observacion = QString::fromStdString(body.value("observacion", std::string()));
        // One reading of the clock fills both stamps, so they cannot differ by the time between
        // two calls.
        o.fechaHora = o.fechaCreacion = h.clock().now();
        replyJson(res, json::write(h.addObservacion(o)), 201);
    });
}

void addPeopleRoutes(Routes &server, Hospital &h)
{
    server.Post("/admin/mensajes", [&h](const httplib::Request &req, httplib::Response &res) {
        Json body;
        if (!parseBody(req, res, body))
            return;
        // A missing key yields null here, which fails both tests, so absent and wrongly typed
        // fields get the same 400 and the conversions below find the types they need.
        if (!body.value("idUsuarioDestino", Json()).is_number_integer() || !body.value("mensaje", Json()).is_string())
            return replyText(res, 400, "expected idUsuarioDestino and mensaje");
        Mensaje m;
        m.idUsuarioOrigen = 16;
        m.idUsuarioDestino = body["idUsuarioDestino"].get<qint32>();
        m.mensaje = QString::fromStdString(body["mensaje"].get<std::string>());
        m.tipo = QStringLiteral("C");
        auto write = h.database().write(); // the stamp is taken in the writers' turn
        m.fechaHora = h.clock().next();
        replyJson(res, json::write(h.addMensaje(m)), 201);
    });
    server.Get("/admin/mensajes", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 user = 0;
        // The id breaks ties between messages with the same stamp, which keeps the order stable
        // from one request to the next.
        if (!req.has_param("idUsuario"))
            return replyJson(res, json::writeList(selectRecords<Mensaje>(h.database(), "ORDER BY r.fechaHora, r.id")));
        if (idParam(req, "idUsuario", user, res))
            replyJson(res, json::writeList(h.mensajes(user, std::nullopt)));
    });
    server.Get("/admin/eventos", [&h](const httplib::Request &req, httplib::Response &res) {
        qint32 user = 0;
        if (idParam(req, "idUsuario", user, res))
            replyJson(res, json::writeList(h.eventos(user)));
    });
    server.Get("/admin/usuarios", [&h](const httplib::Request &, httplib::Response &res) {
        replyJson(res, withoutPasswords(selectRecords<UsuarioCamillero>(h.database(), "ORDER BY r.idUsuario")));
    });
    // Shared by the POST and PUT routes. Both handlers capture it by value, because this local is
    // gone once the function returns while the handlers live on; the copy still refers to the same
    // Hospital.
    const auto saveUser = [&h](UsuarioCamillero base, const httplib::Request &req, httplib::Response &res) {
        Json body;
        QString error;
        if (!parseBody(req, res, body))
            return;
        const qint32 id = base.idUsuario;
        auto user = overlay(base, body, &error);
        if (!user)
            return replyText(res, 400, "invalid user: " + error.toStdString());
        // As with transfers, the body cannot move the change to another user: the id from the base
        // is restored, and 0 means a new user and a 201.
        user->idUsuario = id;
        replyJson(res, withoutPassword(h.saveUsuario(*user)), id ? 200 : 201);
    };
    server.Post("/admin/usuarios", [saveUser](const httplib::Request &req, httplib::Response &res) {
        saveUser(UsuarioCamillero(), req, res);
    });
    server.Put(R"(/admin/usuarios/(\d+))", [&h, saveUser](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        auto stored = h.usuario(id);
        stored ? saveUser(*stored, req, res) : replyText(res, 404, "unknown user");
    });
    server.Post(R"(/admin/catalogo/(\w+))", [&h](const httplib::Request &req, httplib::Response &res) {
        using Save = void (*)(Hospital &, const httplib::Request &, httplib::Response &);
        // Built once, on the first request, and only read afterwards. The last part of the path
        // picks the record type: "/admin/catalogo/Sitios" reads and saves a Sitio. A name not in
        // the table gets a 404 before the body is parsed.
        static const std::map<std::string, Save> lists = {
            {"AccesoriosCuidados", &saveCatalogueRecord<AccesorioCuidado>},
            {"MediosTransportes", &saveCatalogueRecord<MedioTransporte>},
            {"Sitios", &saveCatalogueRecord<Sitio>},
            {"Motivos", &saveCatalogueRecord<Motivo>},
            {"TiposAccesoriosCuidados", &saveCatalogueRecord<TipoAccesorioCuidado>},
            {"TiposSitios", &saveCatalogueRecord<TipoSitio>},
            {"TiposUsuariosCamilleros", &saveCatalogueRecord<TipoUsuarioCamillero>},
            {"TrasladosEstados", &saveCatalogueRecord<TrasladoEstado>},
            {"TrasladosTipos", &saveCatalogueRecord<TrasladoTipo>},
            {"Pacientes", &saveCatalogueRecord<Paciente>},
        };
        const auto list = lists.find(req.matches[1].str());
        list == lists.end() ? replyText(res, 404, "unknown list") : list->second(h, req, res);
    });
}

} // namespace

void addAdminRoutes(Routes &server, Hospital &hospital, RequestLog &log, Faults &faults)
{
    addTransferRoutes(server, hospital);
    addPeopleRoutes(server, hospital);
    addDiagnosticRoutes(server, log, faults);
}

} // namespace service
