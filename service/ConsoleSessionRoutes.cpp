// The console's login, logout and session.

#include "AdminAccess.h"
#include "ConsoleRoutes.h"
#include "Hospital.h"
#include "LoginThrottle.h"
#include "RouteSupport.h"

#include <nlohmann/json.hpp>

namespace service {

namespace {

using Json = nlohmann::json;

// Console users and supervisors; bearers log in on their phones only.
bool mayUseConsole(const records::UsuarioCamillero &u)
{
    return u.idTipoUsuario == 1 || u.idTipoUsuario == 3;
}

// Login and the session request answer with this same body, so a reloaded page gets its write
// token back without a new login.
void replySession(httplib::Response &res, const ConsoleSession &s, int status = 200)
{
    const Json body = {{"idUsuario", s.idUsuario},
                       {"usuario", s.usuario.toStdString()},
                       {"nombre", s.nombre.toStdString()},
                       {"csrf", s.csrf}};
    replyJson(res, QByteArray::fromStdString(body.dump()), status);
}

void refuse(httplib::Response &res, int status, const char *message)
{
    // The JSON writer escapes any quotes in the message; the text must be valid UTF-8, because
    // dump() throws on other bytes.
    replyJson(res, QByteArray::fromStdString(Json{{"error", message}}.dump()), status);
}

} // namespace

// The handlers copy `state`, but its members are references, so the hospital, the sessions and the
// throttle must outlive the routes.
void addConsoleSessionRoutes(Routes &server, ConsoleState state)
{
    // A form of another site cannot send JSON, and its Origin gives it away.
    server.Post("/console/api/login", [state](const httplib::Request &req, httplib::Response &res) {
        // Comparing the start only lets "application/json; charset=utf-8" through as well.
        if (AdminAccess::fromAnotherSite(req) || req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return refuse(res, 403, "Solicitud rechazada.");
        // With exceptions off, a malformed body becomes a discarded value, which is no object and
        // so ends in the 400 below.
        const Json body = Json::parse(req.body, nullptr, false);
        // The object test comes first because value() throws on anything else; a missing key
        // yields null, which is not a string.
        if (!body.is_object() || !body.value("usuario", Json()).is_string() || !body.value("password", Json()).is_string())
            return refuse(res, 400, "Faltan el usuario o la contraseña.");
        const QString name = QString::fromStdString(body["usuario"].get<std::string>());
        // While paused the password is not even checked, so guessing on learns nothing.
        if (const qint64 wait = state.logins.wait(req.remote_addr, name, state.hospital.clock().now())) {
            qCInfo(lcService).noquote() << "console login paused for" << wait << "s after repeated failures";
            res.set_header("Retry-After", std::to_string(wait));
            const std::string message = "Demasiados intentos fallidos. Espere " + std::to_string(wait) + " s e intente de nuevo.";
            return refuse(res, 429, message.c_str());
        }
        const auto user = state.hospital.checkLogin(name, QString::fromStdString(body["password"].get<std::string>()));
        // A right password with the wrong user type gets the same answer as a wrong password and
        // counts as a failure too.
        if (!user || !mayUseConsole(*user)) {
            state.logins.failed(req.remote_addr, name, state.hospital.clock().now());
            qCInfo(lcService).noquote() << "console login refused";
            return refuse(res, 401, "El usuario, contraseña o rol del usuario son incorrectos.");
        }
        // Reached only after the type check, so a bearer's valid password never reports a success
        // to the throttle.
        state.logins.succeeded(req.remote_addr, name);
        std::string cookie;
        // Trimming removes the joining space when one part is missing: "Ana" without a surname
        // stays "Ana", and neither gives an empty name.
        const QString nombre = (user->nombre.value_or(QString()) + u' ' + user->apellido.value_or(QString())).trimmed();
        // open() fills `cookie`, so it has to run before the Set-Cookie header is built.
        const ConsoleSession s = state.access.open(user->idUsuario, user->usuario.value_or(QString()), nombre, &cookie);
        qCInfo(lcService).noquote() << "console login of user" << user->idUsuario;
        res.set_header("Set-Cookie", AdminAccess::cookieHeader(cookie, state.https));
        replySession(res, s);
    });
    server.Post("/console/api/logout", [state](const httplib::Request &req, httplib::Response &res) {
        // Must see the request's cookie to end the stored session; the browser's copy is then
        // expired by the header, whether or not a session was found.
        state.access.close(req);
        res.set_header("Set-Cookie", AdminAccess::expiredCookieHeader());
        replyJson(res, "{}");
    });
    server.Get("/console/api/sesion", [state](const httplib::Request &req, httplib::Response &res) {
        const auto s = state.access.session(req);
        s ? replySession(res, *s) : refuse(res, 401, "Sin sesión.");
    });
}

} // namespace service
