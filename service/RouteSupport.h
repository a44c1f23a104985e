#pragma once

// Small helpers shared by the route files: query values, record bodies and answers.

#include "records/Json.h"

#include <httplib.h>

#include "RequestLimits.h"
#include "Routes.h"
#include "ServiceLog.h"

#include <functional>
#include <optional>
#include <vector>

namespace service {

using Handler = httplib::Server::Handler;
// Wraps a handler of the REST contract with the request log and the injected faults.
using Guard = std::function<Handler(Handler)>;

void replyJson(httplib::Response &res, const QByteArray &json, int status = 200);
void replyText(httplib::Response &res, int status, const std::string &text);

// A change stamp from the query; none when the key is absent (the caller answers everything).
// False when the value is not a date-time: the request is answered 400.
bool stampParam(const httplib::Request &req, const char *key, std::optional<records::DateTime> &stamp,
                httplib::Response &res);
// A decimal 32-bit id from the query or from a path match; false (and 400/404 set) otherwise.
bool idParam(const httplib::Request &req, const char *key, qint32 &id, httplib::Response &res);
bool pathId(const httplib::Request &req, int match, qint32 &id, httplib::Response &res);

// True when the body is a JSON object holding each of the keys (any letter case).
bool hasKeys(const std::string &body, const std::vector<const char *> &keys, std::string *missing);

// The body read as one record; answers 400 with a short reason when it is not that record's JSON.
template <class R>
std::optional<R> readBody(const httplib::Request &req, httplib::Response &res,
                          const std::vector<const char *> &required = {})
{
    QString error;
    std::string missing;
    auto record = records::json::read<R>(QByteArray::fromStdString(req.body), &error);
    if (record && !hasKeys(req.body, required, &missing))
        error = QStringLiteral("missing key %1").arg(QString::fromStdString(missing));
    if (!record || !error.isEmpty()) {
        qCWarning(lcService).noquote() << req.method.c_str() << req.path.c_str() << "refused: body is not the record:" << error;
        replyText(res, 400, "invalid body: " + error.toStdString());
        return std::nullopt;
    }
    return record;
}

template <class R>
void replyRecord(httplib::Response &res, const records::Ref<R> &record, const char *missingText)
{
    if (!record)
        return replyText(res, 404, missingText);
    replyJson(res, records::json::write(*record));
}

// Answers about one user never carry the password: only the users list for the device's offline
// login does.
inline records::Ref<records::UsuarioCamillero> withoutPassword(records::Ref<records::UsuarioCamillero> user)
{
    if (user) {
        user = std::make_shared<records::UsuarioCamillero>(*user);
        user->password.reset();
    }
    return user;
}

class Hospital;
class DeviceAccess;
class LoginThrottle;
void addCatalogueRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access);
void addBearerRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access);
void addWriteRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access);
// The devices' sessions, when the service gives tokens.
void addDeviceRoutes(Routes &server, Hospital &hospital, const Guard &guard, LoginThrottle &logins);

} // namespace service
