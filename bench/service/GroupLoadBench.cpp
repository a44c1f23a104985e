// 2,000 phones against a group of the service (scripts/group: instances behind HAProxy), each
// logged in with a device token of its own bearer and from an address of its own: the refresh
// cycle every 2 s and a step or status every 20 s (GroupPhone.h). Prints each route's figures
// with the load average, then checks every write a phone saw acknowledged against the database
// (through the admin interface). With --kill-pid-file, one instance is killed with SIGKILL at
// --kill-at seconds (the group starts it again); a console session made at that instance
// beforehand (its port in --console-port-file) must still work after it is back.
//
//     service_group_bench --url http://127.0.0.1:PORT --admin-token-file FILE [--phones N] [--seconds S]
//                         [--label TEXT] [--kill-pid-file FILE --kill-at S --console-port-file FILE]
//
// The bearers' passwords are stored as Argon2id hashes of the least cost, so that 2,000 logins
// take seconds before the measured minute; the logins themselves are not measured.

#include "GroupPhone.h"

#include <QDateTime>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

namespace {

using namespace groupload;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Linear search over the command line; the first match wins, so a repeated option keeps its
// earlier value. The values are not checked, and a caller that needs a number passes the text to
// atoi, which gives 0 for text with no digits.
std::string argument(int argc, char **argv, const char *name, const std::string &fallback = {})
{
    // Stopping one short of the end keeps argv[i + 1] a real argument; an option given last
    // without a value falls through to the fallback.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

// A file that cannot be opened and an empty one both give an empty string, which atoi in main
// turns into pid or port 0. The line break is not part of the result, so a token can go straight
// into a header.
std::string firstLine(const std::string &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

void printLoad(const char *when)
{
    double load[3] = {};
    if (::getloadavg(load, 3) == 3)
        std::printf("  load average %s: %.2f, %.2f, %.2f\n", when, load[0], load[1], load[2]);
}

// Phone i comes from 127.0.1.i and on: each phone a host of its own.
std::string phoneAddress(int index)
{
    return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

struct Setup {
    std::string host;
    int port = 0;
    std::string adminToken;

    // Makes a new client on each call, so that every worker thread can have one of its own.
    httplib::Client admin() const
    {
        httplib::Client c(host, port);
        c.set_bearer_token_auth(adminToken);
        c.set_read_timeout(60);
        return c;
    }
};

// A bearer with a transfer of its own, logged in as its phone does.
bool preparePhone(const Setup &setup, const std::string &run, const std::string &hash, int index, PhonePlan &plan)
{
    // Three requests that build on each other: the bearer's id is needed for the transfer, and the
    // login needs the bearer to exist. The first failure returns false with the plan half filled,
    // and main then gives up the whole run.
    httplib::Client admin = setup.admin();
    // The run number keeps these names apart from those an earlier run left in the database.
    const std::string name = "carga-" + run + "-" + std::to_string(index);
    // The password field carries the ready Argon2id hash made in main, while the login below sends
    // the plain text it was made from; the two must stay in step.
    const Json user = {{"usuario", name}, {"password", hash}, {"nombre", "Carga"}, {"apellido", std::to_string(index)},
                       {"idTipoUsuario", 2}, {"activo", true}, {"turnoActivo", true}};
    auto res = admin.Post("/admin/usuarios", user.dump(), "application/json");
    if (!res || res->status != 201)
        return false;
    plan.bearer = Json::parse(res->body)["idUsuario"].get<int>();
    const Json transfer = {{"idUsuarioCamillero", plan.bearer}, {"numeroAdmision", "ADM-240101"}, {"idSitioOrigen", 1},
                           {"destinos", {6}}, {"enSegundos", 60}};
    res = admin.Post("/admin/traslados", transfer.dump(), "application/json");
    if (!res || res->status != 201)
        return false;
    plan.transfer = Json::parse(res->body)["traslado"]["idTraslado"].get<int>();
    httplib::Client phone(setup.host, setup.port);
    res = phone.Post("/Dispositivos/Sesion", Json{{"usuario", name}, {"password", "carga"}}.dump(), "application/json");
    if (!res || res->status != 200)
        return false;
    plan.token = Json::parse(res->body)["token"].get<std::string>();
    plan.host = setup.host;
    plan.port = setup.port;
    plan.address = phoneAddress(index);
    // The index also seeds the phone's random schedule and marks its events, so it has to be
    // unique within the run.
    plan.index = index;
    return true;
}

// Runs f once for each index from 0 to count - 1 and returns when all are done. The calls overlap,
// so f may write only to atomics or to an element that belongs to its index.
template <class F>
void inParallel(int count, int threads, F f)
{
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker; a slow call holds up
            // only its own thread while the others take the rest.
            for (int i = next++; i < count; i = next++)
                f(i);
        });
    for (auto &w : workers)
        w.join();
}

struct Totals {
    size_t requests = 0, errors = 0;
    double worstP99 = 0;
};

// Merges the phones' samples route by route before taking percentiles, since percentiles of single
// phones cannot be combined afterwards. Call it only after the phone threads have been joined, as
// it reads their records without a lock.
Totals report(const std::vector<PhoneRecord> &records)
{
    std::map<std::string, RouteFigures> routes;
    for (const auto &r : records)
        for (const auto &[route, figures] : r.routes) {
            auto &into = routes[route];
            into.ms.insert(into.ms.end(), figures.ms.begin(), figures.ms.end());
            into.errors += figures.errors;
        }
    Totals totals;
    for (auto &[route, figures] : routes) {
        // Both the percentile lookup and back() as the maximum rely on this order.
        std::sort(figures.ms.begin(), figures.ms.end());
        const auto at = [&](double q) {
            // With 200 samples q = 0.99 picks index 198, the second largest. The clamp keeps the
            // index inside the vector, and a route with errors alone reports 0.
            return figures.ms.empty() ? 0.0 : figures.ms[std::min(figures.ms.size() - 1, size_t(q * double(figures.ms.size())))];
        };
        std::printf("  %-38s %7zu answered, %4zu errors; ms p50 %6.2f  p99 %7.2f  max %8.2f\n", route.c_str(), figures.ms.size(),
                    figures.errors, at(0.5), at(0.99), figures.ms.empty() ? 0.0 : figures.ms.back());
        // The samples hold answered requests only, so the errors are added to get the number sent.
        totals.requests += figures.ms.size() + figures.errors;
        totals.errors += figures.errors;
        totals.worstP99 = std::max(totals.worstP99, at(0.99));
    }
    return totals;
}

// A GET through the admin interface that must answer, asked again a few times if it does not.
std::optional<Json> adminGet(httplib::Client &c, const std::string &path)
{
    // A second passes after each failed try, so an instance that is just coming back is not taken
    // for a lost write. Any status but 200 counts as a failure.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (auto res = c.Get(path.c_str()); res && res->status == 200)
            return Json::parse(res->body);
        std::this_thread::sleep_for(1s);
    }
    return std::nullopt;
}

// Kept apart because an unanswered lookup proves nothing about the write; main adds the two
// together, so either one fails the run.
struct Check {
    size_t missing = 0;    // acknowledged, not in the database
    size_t unanswered = 0; // lookups the service did not answer
};

// Every write a phone saw acknowledged, looked up in the database.
Check checkWrites(const Setup &setup, const std::vector<PhonePlan> &plans, const std::vector<PhoneRecord> &records)
{
    httplib::Client admin = setup.admin();
    std::map<int, bool> active;
    // One read of all the users serves every phone's status check. If it fails, the unanswered
    // count starts at 1 and the status checks are skipped.
    const auto users = adminGet(admin, "/admin/usuarios");
    if (users)
        for (const auto &u : *users)
            active[u["idUsuario"].get<int>()] = u["activo"].get<bool>();
    std::atomic<size_t> missing{0}, unanswered{users ? 0u : 1u};
    inParallel(int(plans.size()), 8, [&](int i) {
        // A client for each phone's lookups, as eight of these calls run at the same time.
        httplib::Client c = setup.admin();
        const PhonePlan &plan = plans[size_t(i)];
        const PhoneRecord &r = records[size_t(i)];
        // Events are rows of their own, so each acknowledged text must be found. One failed read
        // counts as a single unanswered lookup, however many events the phone had.
        if (!r.acknowledgedEvents.empty()) {
            std::set<std::string> stored;
            if (const auto events = adminGet(c, "/admin/eventos?idUsuario=" + std::to_string(plan.bearer))) {
                for (const auto &e : *events)
                    if (e["observacion"].is_string())
                        stored.insert(e["observacion"].get<std::string>());
                for (const auto &e : r.acknowledgedEvents)
                    missing += stored.count(e) ? 0 : 1;
            } else {
                ++unanswered;
            }
        }
        // A later step overwrites an earlier one in the same transfer, so only the last
        // acknowledged state can be compared; -1 means that none was acknowledged.
        if (r.lastState >= 0) {
            if (const auto t = adminGet(c, "/admin/traslados/" + std::to_string(plan.transfer)))
                missing += (*t)["traslado"]["idEstado"] == r.lastState ? 0 : 1;
            else
                ++unanswered;
        }
        // count comes first so that operator[] never inserts into the map, which the workers
        // share. A bearer absent from the list counts as missing.
        if (r.lastActive >= 0 && users)
            missing += active.count(plan.bearer) && active[plan.bearer] == (r.lastActive == 1) ? 0 : 1;
    });
    return {missing, unanswered};
}

struct Console {
    int port = 0;
    std::string cookie;

    // Gives 0 when no response came at all, which main's test for 200 treats as a failure.
    int status(const char *path) const
    {
        httplib::Client c("127.0.0.1", port);
        const auto res = c.Get(path, {{"Cookie", cookie}});
        return res ? res->status : 0;
    }
};

std::optional<Console> consoleLogin(int port)
{
    httplib::Client c("127.0.0.1", port);
    const auto res = c.Post("/console/api/login", {{"Origin", "http://127.0.0.1:" + std::to_string(port)}},
                            R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
    if (!res || res->status != 200)
        return std::nullopt;
    const std::string setCookie = res->get_header_value("Set-Cookie");
    // Only the name=value part before the first semicolon is sent back; the attributes after it
    // are not part of a Cookie header.
    return Console{port, setCookie.substr(0, setCookie.find(';'))};
}

} // namespace

int main(int argc, char **argv)
{
    const std::string url = argument(argc, argv, "--url");
    const auto colon = url.rfind(':');
    if (url.rfind("http://", 0) != 0 || colon == std::string::npos || argument(argc, argv, "--admin-token-file").empty()) {
        std::fprintf(stderr, "usage: service_group_bench --url http://HOST:PORT --admin-token-file FILE [--phones N] "
                             "[--seconds S] [--label TEXT] [--kill-pid-file FILE --kill-at S --console-port-file FILE]\n");
        return 2;
    }
    // The host lies between the seven characters of the scheme and the last colon: with a colon at
    // 16, 16 - 7 = 9 characters are taken, and the port starts at 17.
    const Setup setup{url.substr(7, colon - 7), std::atoi(url.c_str() + colon + 1),
                      firstLine(argument(argc, argv, "--admin-token-file"))};
    const int phones = std::atoi(argument(argc, argv, "--phones", "2000").c_str());
    const int seconds = std::atoi(argument(argc, argv, "--seconds", "60").c_str());
    const std::string killPidFile = argument(argc, argv, "--kill-pid-file");
    const int killAt = std::atoi(argument(argc, argv, "--kill-at", "20").c_str());
    const std::string consolePortFile = argument(argc, argv, "--console-port-file");
    const int consolePort = consolePortFile.empty() ? 0 : std::atoi(firstLine(consolePortFile).c_str());

    // libsodium must be initialised before the hashing below; a negative result is its only
    // failure, as 1 means it was already done.
    if (sodium_init() < 0)
        return 1;
    char hash[crypto_pwhash_STRBYTES];
    // One hash serves all the bearers, so the cost of hashing is paid here once and not for each
    // phone.
    if (crypto_pwhash_str(hash, "carga", 5, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return 1;
    // Milliseconds modulo 100,000,000 come round again after about 27.8 hours, so runs closer
    // together than that get different names unless they start in the same millisecond.
    const std::string run = std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000000);
    std::vector<PhonePlan> plans(static_cast<size_t>(phones));
    std::atomic<int> unprepared{0};
    // Each call fills only its own element of plans, which was sized beforehand, so no lock is
    // needed.
    inParallel(phones, 16, [&](int i) { unprepared += preparePhone(setup, run, hash, i, plans[size_t(i)]) ? 0 : 1; });
    if (unprepared > 0) {
        std::fprintf(stderr, "%d phones could not be prepared (bearer, transfer, login)\n", unprepared.load());
        return 1;
    }
    std::optional<Console> console;
    // The login has to come before the kill, since the check at the end is whether this very
    // session outlives it.
    if (consolePort) {
        console = consoleLogin(consolePort);
        if (!console) {
            std::fprintf(stderr, "no console login at port %d\n", consolePort);
            return 1;
        }
    }

    std::printf("%s: %d phones for %d s through %s%s\n", argument(argc, argv, "--label", "group").c_str(), phones, seconds,
                url.c_str(), killPidFile.empty() ? "" : ", one instance killed with SIGKILL");
    printLoad("at start");
    // Writing to a connection whose other end was killed raises SIGPIPE, which by default would
    // end the whole bench; ignored, it becomes a failed request that the phone counts.
    std::signal(SIGPIPE, SIG_IGN);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    // Sized before the threads start and never resized, because each thread keeps a reference to
    // its element.
    std::vector<PhoneRecord> records(static_cast<size_t>(phones));
    std::vector<std::thread> threads;
    for (int i = 0; i < phones; ++i)
        threads.emplace_back(runPhone, std::cref(plans[size_t(i)]), end, std::ref(records[size_t(i)]));
    if (!killPidFile.empty()) {
        // The main thread is free to wait here, as the phones run on their own threads. With the
        // default times the kill falls 20 s into a 60 s run, so there is load before and after it.
        std::this_thread::sleep_for(std::chrono::seconds(killAt));
        const int pid = std::atoi(firstLine(killPidFile).c_str());
        const auto killed = Clock::now();
        // The test for a positive pid matters: kill with 0 or a negative number signals a whole
        // process group.
        if (pid > 0 && ::kill(pid, SIGKILL) == 0)
            std::printf("  killed instance pid %d at %d s\n", pid, killAt);
        // The restart is seen by the file's pid changing; the wait ends after 60 s at the latest.
        while (std::atoi(firstLine(killPidFile).c_str()) == pid && Clock::now() < killed + 60s)
            std::this_thread::sleep_for(100ms);
        std::printf("  started again (pid %s) %.1f s later\n", firstLine(killPidFile).c_str(),
                    std::chrono::duration<double>(Clock::now() - killed).count());
    }
    // A phone leaves only when its queue is empty, so this can last past the measured time, until
    // the last write is acknowledged. The database check depends on that.
    for (auto &t : threads)
        t.join();
    printLoad("at end");
    const Totals totals = report(records);
    std::printf("  all routes: %zu requests, %zu errors, worst p99 %.2f ms\n", totals.requests, totals.errors, totals.worstP99);

    size_t acknowledged = 0, retried = 0;
    std::map<std::string, size_t> retriesBy;
    for (const auto &r : records) {
        // The comparisons add 0 or 1: a phone counts all its events but at most one state and one
        // status, the same things checkWrites looks up.
        acknowledged += r.acknowledgedEvents.size() + (r.lastState >= 0) + (r.lastActive >= 0);
        retried += r.retried;
        for (const auto &[instance, n] : r.retriesAnsweredBy)
            retriesBy[instance] += n;
    }
    const Check check = checkWrites(setup, plans, records);
    const size_t missing = check.missing + check.unanswered;
    std::printf("  acknowledged writes checked in the database: %zu, missing %zu (lookups unanswered: %zu)\n", acknowledged,
                check.missing, check.unanswered);
    std::printf("  writes sent more than once: %zu", retried);
    for (const auto &[instance, n] : retriesBy)
        std::printf("; %zu answered by %s", n, instance.empty() ? "(no front)" : instance.c_str());
    std::printf("\n");
    bool consoleOk = true;
    if (console) {
        httplib::Client back("127.0.0.1", console->port);
        // Any HTTP response ends the wait, whatever its status; the pauses add up to 10 s at most.
        for (int i = 0; i < 100 && !back.Get("/checkConnection"); ++i)
            std::this_thread::sleep_for(100ms);
        const int session = console->status("/console/api/sesion"), poll = console->status("/console/api/estado");
        consoleOk = session == 200 && poll == 200;
        std::printf("  console session made at port %d before the kill: /console/api/sesion %d, /console/api/estado %d\n",
                    console->port, session, poll);
    }
    // A killed instance makes failed requests and slow answers unavoidable, so with a kill only
    // the stored writes and the console session decide the result. Without one, a single error or
    // a route's p99 of 250 ms or more fails the run.
    const bool loadOk = !killPidFile.empty() || (totals.errors == 0 && totals.worstP99 < 250);
    return missing == 0 && consoleOk && loadOk ? 0 : 1;
}
