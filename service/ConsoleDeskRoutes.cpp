// The dispatch desk's requests: the bearers suggested for a transfer, the acknowledgement of
// what needs attention, and the allowances behind it (an admin setting).
#include "AdminAccess.h"
#include "ConsoleDesk.h"
#include "ConsoleRoutes.h"
#include "Hospital.h"
#include "RouteSupport.h"

namespace service {

using console::Json;

namespace {

void reply(httplib::Response &res, const Json &body, int status = 200)
{
    replyJson(res, QByteArray::fromStdString(body.dump()), status);
}

// Returns none only after the 400, or refuseDeepBody's own answer, has been written, so handlers
// simply return. Malformed text does not throw; it fails the object test.
std::optional<Json> objectBody(const httplib::Request &req, httplib::Response &res)
{
    if (refuseDeepBody(req, res))
        return std::nullopt;
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_object())
        return body;
    reply(res, Json{{"error", "Solicitud mal formada."}}, 400);
    return std::nullopt;
}

} // namespace

void addConsoleDeskRoutes(Routes &server, ConsoleState state)
{
    server.Get("/console/api/sugerencias", [state](const httplib::Request &req, httplib::Response &res) {
        // On false, idParam has dealt with the reply and nothing more may be sent.
        qint32 origin = 0;
        if (!idParam(req, "idSitioOrigen", origin, res))
            return;
        reply(res, console::suggestions(state.hospital, origin));
    });
    server.Post("/console/api/atencion", [state](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        // The key is stored as it comes, without checking that such an item is listed now; it only
        // has to be a string of 1 to 200 bytes.
        const auto key = body->find("clave");
        if (key == body->end() || !key->is_string() || key->get<std::string>().empty() || key->get<std::string>().size() > 200)
            return reply(res, Json{{"error", "Solicitud mal formada."}}, 400);
        const auto session = state.access.session(req);
        // Without a session, the acknowledgement is put down to the console's own user.
        console::acknowledge(state.hospital, key->get<std::string>(), session ? session->idUsuario : console::ConsoleUser);
        reply(res, Json::object());
    });
    server.Get("/admin/ajustes", [state](const httplib::Request &, httplib::Response &res) {
        reply(res, console::settings(state.hospital));
    });
    // Only the keys given change; each is a number of seconds.
    server.Put("/admin/ajustes", [state](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        // All entries are checked before the first is stored, so one bad entry leaves every
        // setting as it was. "permisoInicio.URGENTE": 900 passes; 15.5, -1 or a key that does not
        // start with "permiso" is refused. Zero is allowed and means no waiting time.
        for (auto it = body->begin(); it != body->end(); ++it)
            if (!it.value().is_number_integer() || it.value().get<qint64>() < 0 || it.key().size() > 100
                || it.key().rfind("permiso", 0) != 0)
                return reply(res, Json{{"error", "Un ajuste no es válido: " + it.key()}}, 400);
        for (auto it = body->begin(); it != body->end(); ++it)
            console::setSetting(state.hospital, it.key(), it.value().get<qint64>());
        // Answers with the values now in force, so the caller also sees the settings it did not
        // send.
        reply(res, console::settings(state.hospital));
    });
}

} // namespace service
