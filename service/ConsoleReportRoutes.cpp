// The console's "Informes": the figures of a day (today by default) as JSON for the page, and
// each of its tables as a CSV file to download.

#include "ConsoleRoutes.h"
#include "DayReportOutput.h"
#include "Hospital.h"
#include "RouteSupport.h"

#include <QDate>

namespace service {

using records::DateTime;

namespace {

// The day asked for ("dia=2024-05-06"), today when none; none when it is not a date.
std::optional<QDate> dayParam(Hospital &h, const httplib::Request &req)
{
    if (!req.has_param("dia") || req.get_param_value("dia").empty())
        return h.clock().now().date();
    const QString text = QString::fromStdString(req.get_param_value("dia"));
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid() || text.size() != 10 || day.year() < 2000 || day.year() > 2200)
        return std::nullopt;
    return day;
}

report::Figures figuresOf(Hospital &h, const QDate &day)
{
    const qint64 start = DateTime::fromParts(day.year(), day.month(), day.day(), 0, 0, 0).ticks();
    return report::compute(report::readFacts(h, start));
}

void refuse(httplib::Response &res, int status, const char *message)
{
    replyJson(res, QByteArray::fromStdString(nlohmann::json{{"error", message}}.dump()), status);
}

} // namespace

void addConsoleReportRoutes(Routes &server, ConsoleState state)
{
    server.Get("/console/api/informe", [state](const httplib::Request &req, httplib::Response &res) {
        Hospital &h = state.hospital;
        const auto day = dayParam(h, req);
        if (!day)
            return refuse(res, 400, "La fecha no es válida.");
        nlohmann::ordered_json body = report::toJson(figuresOf(h, *day));
        body["hoy"] = h.clock().now().date().toString(Qt::ISODate).toStdString();
        body["tablas"] = report::csvTables();
        replyJson(res, QByteArray::fromStdString(body.dump()));
    });
    server.Get(R"(/console/api/informe\.csv)", [state](const httplib::Request &req, httplib::Response &res) {
        Hospital &h = state.hospital;
        const auto day = dayParam(h, req);
        if (!day)
            return refuse(res, 400, "La fecha no es válida.");
        const std::string table = req.get_param_value("tabla");
        const auto csv = report::toCsv(figuresOf(h, *day), table);
        if (!csv)
            return refuse(res, 404, "No hay tal tabla.");
        // The table's name is one of ours (checked above), so the file name is ours too.
        res.set_header("Content-Disposition",
                       "attachment; filename=\"informe-" + day->toString(Qt::ISODate).toStdString() + "-" + table + ".csv\"");
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(*csv, "text/csv; charset=utf-8; header=present");
    });
}

} // namespace service
