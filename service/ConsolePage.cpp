// The console page's static files, built into the service.

#include "ConsoleRoutes.h"

#include <QFile>

#include <map>

namespace service {

namespace {

const std::map<std::string, const char *> contentTypes = {
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"svg", "image/svg+xml"},
};

// Only the page's own files run or load: text from the hospital's records can never bring a
// script, a frame or a form to another site.
void secureHeaders(httplib::Response &res)
{
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                   "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
}

} // namespace

void addConsolePage(Routes &server)
{
    server.Get("/console", [](const httplib::Request &, httplib::Response &res) {
        res.set_redirect("/console/");
    });
    server.Get(R"(/console/([a-z0-9-]*(?:\.([a-z]+))?))", [](const httplib::Request &req, httplib::Response &res) {
        std::string name = req.matches[1].str();
        if (name.empty())
            name = "index.html";
        const auto dot = name.rfind('.');
        const auto type = dot == std::string::npos ? contentTypes.end() : contentTypes.find(name.substr(dot + 1));
        QFile file(QStringLiteral(":/service/console/") + QString::fromStdString(name));
        if (type == contentTypes.end() || !file.open(QIODevice::ReadOnly)) {
            res.status = 404;
            res.set_content("no such page", "text/plain; charset=utf-8");
            return;
        }
        secureHeaders(res);
        const QByteArray bytes = file.readAll();
        res.set_content(bytes.constData(), size_t(bytes.size()), type->second);
    });
}

} // namespace service
