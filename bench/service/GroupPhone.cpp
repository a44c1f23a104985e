/*
 * Plays one phone on one thread, with a loop that wakes for whichever is due first: a new write, a
 * retry or a refresh cycle. Writes wait in a queue and only the front one is sent, so they reach
 * the service in the order they were made; a failed one stays in front and is tried again. Reads
 * are sent once and only counted. Every request passes through one helper that times it and files
 * it under its route in the phone's record. At the end time new work stops, but the loop goes on
 * until the queue is empty.
 */
#include "GroupPhone.h"
#include "CycleReads.h"

#include <QDateTime>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <random>
#include <regex>
#include <thread>

namespace groupload {

namespace {

using namespace std::chrono_literals;

// Local time to the millisecond with no zone mark; the same form serves the writes' dates and the
// reads' change stamps.
std::string stampOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

// Opens nothing yet: the socket callback runs when a connection is made, so a reconnect also comes
// from the phone's own address. The source port stays 0, which lets the system choose one.
httplib::Client clientFor(const PhonePlan &plan)
{
    httplib::Client client(plan.host, plan.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    client.set_bearer_token_auth(plan.token);
    // Copied so that the callback, which lives as long as the client, does not depend on the plan.
    const std::string from = plan.address;
    client.set_socket_options([from](int fd) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof(source));
    });
    return client;
}

// "PUT /Traslados/{id}" from "PUT /Traslados/17": ids would make a route of each row.
std::string routeOf(const std::string &method, const std::string &path)
{
    // Built once and then only read, so the phone threads can share it.
    static const std::regex id(R"(/\d+)");
    // The query is cut off first, so that the changing stamps do not make a new route for every
    // cycle.
    return method + " " + std::regex_replace(path.substr(0, path.find('?')), id, "/{id}");
}

// An empty result, from a failed connection or a timeout, and any status outside 200 to 299 are
// both failures.
bool answered(const httplib::Result &res)
{
    return res && res->status >= 200 && res->status < 300;
}

// A write of the phone's queue and what it stands for once acknowledged.
struct Write {
    std::string method, path, body;
    std::string event; // the event's text, for an event
    int state = -1;    // the transfer's state, for a step
    int active = -1;   // the bearer's status, for a status
};

} // namespace

void runPhone(const PhonePlan &plan, Clock::time_point end, PhoneRecord &out)
{
    // Two clients give reads and writes separate connections, but both are used from this one
    // thread, so a slow read still delays the next write.
    httplib::Client reads = clientFor(plan);
    httplib::Client writes = clientFor(plan);
    const auto send = [&out](httplib::Client &c, const std::string &method, const std::string &path, const std::string &body) {
        const auto begin = Clock::now();
        httplib::Result res = method == "GET"   ? c.Get(path.c_str())
                              : method == "PUT" ? c.Put(path.c_str(), body, "application/json")
                                                : c.Post(path.c_str(), body, "application/json");
        // Only answered requests give a time; a timeout adds to the errors and leaves the
        // percentiles alone.
        RouteFigures &figures = out.routes[routeOf(method, path)];
        if (answered(res))
            figures.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        else
            ++figures.errors;
        return res;
    };

    const std::string user = std::to_string(plan.bearer);
    // Seeded by the index, so a phone gets the same offsets in every run. Cycles start spread over
    // the first 2 s and the first write up to 20 s after that, which keeps the phones from moving
    // in step.
    std::mt19937 random(unsigned(plan.index));
    std::string stamp = "2020-01-01T00:00:00.000";
    auto nextCycle = Clock::now() + std::chrono::milliseconds(random() % 2000);
    auto nextWrite = nextCycle + std::chrono::milliseconds(random() % 20000);
    std::vector<Write> queue;
    int writesMade = 0;
    Clock::time_point retryAt{}, failingSince{};
    auto wait = 200ms;
    int sends = 0;
    while (true) {
        const auto now = Clock::now();
        if (now >= end && queue.empty())
            break;
        if (now >= nextWrite && now < end) {
            const std::string at = stampOf(QDateTime::currentDateTime());
            // The phone and write numbers make the text unique within the run; checkWrites finds
            // the event in the database by it.
            const std::string tag = "carga " + std::to_string(plan.index) + "-" + std::to_string(writesMade);
            if (writesMade % 2 == 0) { // a step: the transfer's next state
                // Writes 0, 2, 4, 6 and 8 give states 2 to 6, and write 10 starts again at 2.
                const int state = 2 + (writesMade / 2) % 5;
                queue.push_back({"PUT", "/Traslados/" + std::to_string(plan.transfer),
                                 R"({"idTraslado":)" + std::to_string(plan.transfer) + R"(,"idEstado":)" + std::to_string(state)
                                     + R"(,"idUsuarioCamillero":)" + user + R"(,"fechaModificacion":")" + at + R"("})",
                                 {}, state, -1});
            } else { // a status: busy or free, then the event that tells of it
                // Write 1 gives 0, busy; write 3 gives 1, free; and so on by turns.
                const int active = (writesMade / 2) % 2;
                queue.push_back({"PUT", "/UsuariosCamilleros/" + user,
                                 R"({"idUsuario":)" + user + R"(,"activo":)" + (active ? "true" : "false")
                                     + R"(,"turnoActivo":true,"fechaModificacion":")" + at + R"("})",
                                 {}, -1, active});
                queue.push_back({"POST", "/UsuariosCamillerosObservaciones",
                                 R"({"id":0,"idUsuario":)" + user + R"(,"fechaHora":")" + at + R"(","evento":")"
                                     + (active ? "DISPONIBLE" : "OCUPADO") + R"(","observacion":")" + tag + R"("})",
                                 tag, -1, -1});
            }
            ++writesMade;
            // Added to the planned time and not to now, so a delay does not lower the number of
            // writes.
            nextWrite += 20s;
        }
        if (!queue.empty() && now >= retryAt) {
            const Write &w = queue.front();
            const auto res = send(writes, w.method, w.path, w.body);
            ++sends;
            if (answered(res)) {
                // More than one send means that an earlier try failed; the header tells which
                // instance answered in the end, and is empty if absent.
                if (sends > 1) {
                    ++out.retried;
                    ++out.retriesAnsweredBy[res->get_header_value("X-Instancia")];
                }
                if (!w.event.empty())
                    out.acknowledgedEvents.push_back(w.event);
                if (w.state >= 0)
                    out.lastState = w.state;
                if (w.active >= 0)
                    out.lastActive = w.active;
                // This ends the life of the reference w, so its fields are read before it.
                queue.erase(queue.begin());
                sends = 0;
                wait = 200ms;
                failingSince = {};
                // Goes straight on to the next queued write, ahead of any read that is due.
                continue;
            }
            if (failingSince == Clock::time_point{})
                failingSince = now;
            // Retries stay about 200 ms apart for the first 5 s of failure, then the wait doubles:
            // 400, 800 and on to 6,400 ms, then 10 s.
            if (now - failingSince > 5s)
                wait = std::min<std::chrono::milliseconds>(wait * 2, 10s);
            // Spreads each wait by a fifth either way, 160 to 240 ms for 200, so that phones that
            // failed together do not return together.
            std::uniform_int_distribution<int> jitter(80, 120);
            retryAt = now + wait * jitter(random) / 100;
        }
        if (now >= nextCycle && now < end) {
            const QDateTime started = QDateTime::currentDateTime();
            send(reads, "GET", "/checkConnection", {});
            for (const auto &path : servicebench::cycleReads(user, stamp))
                send(reads, "GET", path, {});
            // Taken from the start of the cycle less one second, so a change made while the reads
            // ran is asked for again next time.
            stamp = stampOf(started.addMSecs(-1000));
            nextCycle += 2s;
        }
        auto wake = std::min(nextCycle, nextWrite);
        if (!queue.empty())
            wake = std::min(wake, retryAt);
        // After the end the cycle and write times no longer advance and would wake the loop
        // without pause, so only the retry time counts.
        if (Clock::now() >= end)
            wake = queue.empty() ? Clock::now() : retryAt;
        std::this_thread::sleep_until(wake);
    }
}

} // namespace groupload
