// What the service received, and the faults it is told to inject: for tests and demos.

#include "AdminRoutes.h"

#include "Faults.h"
#include "RequestLog.h"
#include "RouteSupport.h"

#include <nlohmann/json.hpp>

namespace service {

using Json = nlohmann::json;

// The handlers hold log and faults by reference, so both must outlive the server.
void addDiagnosticRoutes(Routes &server, RequestLog &log, Faults &faults)
{
    server.Get("/admin/requests", [&log](const httplib::Request &, httplib::Response &res) {
        Json list = Json::array();
        for (const auto &entry : log.entries())
            list.push_back({{"method", entry.method}, {"path", entry.target}, {"body", entry.body}});
        // Logged bodies may hold bytes that are not valid UTF-8, on which a default dump throws;
        // here they are replaced and the list still comes out.
        replyJson(res, QByteArray::fromStdString(list.dump(-1, ' ', false, Json::error_handler_t::replace)));
    });
    server.Delete("/admin/requests", [&log](const httplib::Request &, httplib::Response &res) {
        log.clear();
        replyText(res, 200, "OK");
    });
    // Reads the plan back from faults on each call, so the answers after a change or a clear show
    // what is really in force.
    const auto showPlan = [&faults](httplib::Response &res) {
        const FaultPlan p = faults.plan();
        const Json plan = {{"status", p.status},         {"count", p.statusCount},     {"delayMs", p.delayMs},
                           {"delayCount", p.delayCount}, {"dropCount", p.dropCount}, {"dropAfterCount", p.dropAfterCount},
                           {"writes", p.writesOnly},     {"path", p.pathPrefix}};
        replyJson(res, QByteArray::fromStdString(plan.dump()));
    };
    server.Get("/admin/faults", [showPlan](const httplib::Request &, httplib::Response &res) { showPlan(res); });
    server.Delete("/admin/faults", [&faults, showPlan](const httplib::Request &, httplib::Response &res) {
        faults.clear();
        showPlan(res);
    });
    // Only the keys given change; {"status":500,"count":3}, {"delayMs":800}, {"dropCount":2} ...;
    // "writes":true and "path":"/Sitios" narrow the status and drop faults to those requests.
    server.Post("/admin/faults", [&faults, showPlan](const httplib::Request &req, httplib::Response &res) {
        // With exceptions off, unparsable text gives a discarded value, which is not an object;
        // bad JSON and an empty body therefore get the same 400 as a list or a number.
        const Json body = Json::parse(req.body, nullptr, false);
        if (!body.is_object())
            return replyText(res, 400, "expected a JSON object");
        // Changes go into a copy, so a 400 on a later key leaves the active plan as it was, even
        // when earlier keys were fine.
        FaultPlan p = faults.plan();
        // The pointers lead into p, so writing through them fills in the copy.
        const std::pair<const char *, int *> keys[] = {{"status", &p.status},       {"count", &p.statusCount},
                                                       {"delayMs", &p.delayMs},     {"delayCount", &p.delayCount},
                                                       {"dropCount", &p.dropCount}, {"dropAfterCount", &p.dropAfterCount}};
        for (const auto &[key, value] : keys) {
            if (!body.contains(key))
                continue;
            // Refuses 1.5 and "3" alike, where get would silently cut the first and throw on the
            // second.
            if (!body[key].is_number_integer())
                return replyText(res, 400, std::string(key) + " must be an integer");
            *value = body[key].get<int>();
        }
        if (body.contains("writes")) {
            if (!body["writes"].is_boolean())
                return replyText(res, 400, "writes must be true or false");
            p.writesOnly = body["writes"].get<bool>();
        }
        if (body.contains("path")) {
            if (!body["path"].is_string())
                return replyText(res, 400, "path must be a text");
            p.pathPrefix = body["path"].get<std::string>();
        }
        // A status alone would keep the old count, which is 0 in a fresh plan and would inject
        // nothing. So {"status":500} fails one request, and it also resets a count left from
        // before.
        if (body.contains("status") && !body.contains("count"))
            p.statusCount = 1;
        faults.set(p);
        showPlan(res);
    });
}

} // namespace service
