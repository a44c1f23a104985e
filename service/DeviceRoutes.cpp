// A device's session: the token a bearer's device gets at an online login, its renewal at the
// remembered bearer's return, and its end at logout.

#include "DeviceAccess.h"
#include "DeviceTokens.h"
#include "Hospital.h"
#include "LoginThrottle.h"
#include "RouteSupport.h"

#include <nlohmann/json.hpp>

namespace service {

namespace {

using Json = nlohmann::json;

void refuse(httplib::Response &res, int status, const std::string &message)
{
    replyJson(res, QByteArray::fromStdString(Json{{"error", message}}.dump()), status);
}

void replyToken(httplib::Response &res, DeviceTokens &tokens, qint32 idUsuario)
{
    const DeviceTokens::Issued issued = tokens.issue(idUsuario);
    const Json body = {{"token", issued.token}, {"idUsuario", idUsuario}, {"expira", issued.expira.toIso().toStdString()}};
    res.set_header("Cache-Control", "no-store");
    replyJson(res, QByteArray::fromStdString(body.dump()));
}

void login(Hospital &hospital, LoginThrottle &logins, const Json &body, const httplib::Request &req, httplib::Response &res)
{
    const QString name = QString::fromStdString(body["usuario"].get<std::string>());
    // While paused the password is not even checked, so guessing on learns nothing.
    if (const qint64 wait = logins.wait(req.remote_addr, name, hospital.clock().now())) {
        qCInfo(lcService).noquote() << "device login paused for" << wait << "s after repeated failures";
        res.set_header("Retry-After", std::to_string(wait));
        return refuse(res, 429, "Demasiados intentos fallidos. Espere " + std::to_string(wait) + " s e intente de nuevo.");
    }
    const auto user = hospital.checkLogin(name, QString::fromStdString(body["password"].get<std::string>()));
    // Only a stretcher-bearer logs in on a phone.
    if (!user || user->idTipoUsuario != 2) {
        logins.failed(req.remote_addr, name, hospital.clock().now());
        qCInfo(lcService).noquote() << "device login refused";
        return refuse(res, 401, "El usuario, contraseña o rol del usuario son incorrectos.");
    }
    logins.succeeded(req.remote_addr, name);
    qCInfo(lcService).noquote() << "device login of bearer" << user->idUsuario;
    replyToken(res, hospital.deviceTokens(), user->idUsuario);
}

// A live token is traded for a new one, which alone speaks for the bearer from now on.
void renew(Hospital &hospital, const httplib::Request &req, httplib::Response &res)
{
    DeviceTokens &tokens = hospital.deviceTokens();
    const std::string token = DeviceAccess::bearerToken(req);
    const auto bearer = tokens.check(token);
    const auto user = bearer ? hospital.usuario(*bearer) : nullptr;
    if (!user || user->idTipoUsuario != 2) {
        res.set_header("WWW-Authenticate", "Bearer");
        return refuse(res, 401, "La sesión de este dispositivo terminó: ingrese de nuevo.");
    }
    tokens.end(token);
    replyToken(res, tokens, user->idUsuario);
}

} // namespace

void addDeviceRoutes(Routes &server, Hospital &hospital, const Guard &guard, LoginThrottle &logins)
{
    server.Post("/Dispositivos/Sesion", guard([&hospital, &logins](const httplib::Request &req, httplib::Response &res) {
        const Json body = req.body.empty() ? Json::object() : Json::parse(req.body, nullptr, false);
        if (!body.is_object())
            return refuse(res, 400, "Solicitud mal formada.");
        const bool credentials = body.contains("usuario") || body.contains("password");
        if (!credentials)
            return renew(hospital, req, res);
        if (!body.value("usuario", Json()).is_string() || !body.value("password", Json()).is_string())
            return refuse(res, 400, "Faltan el usuario o la contraseña.");
        login(hospital, logins, body, req, res);
    }));
    server.Delete("/Dispositivos/Sesion", guard([&hospital](const httplib::Request &req, httplib::Response &res) {
        const std::string token = DeviceAccess::bearerToken(req);
        if (token.empty()) {
            res.set_header("WWW-Authenticate", "Bearer");
            return refuse(res, 401, "Falta el token del dispositivo.");
        }
        // Ending a token that has already ended is a repeat: the same answer.
        hospital.deviceTokens().end(token);
        replyJson(res, "{}");
    }));
}

} // namespace service
