// A ward's worth of phones against the reference service on loopback, each from its own address:
// each runs the refresh cycle's reads every 2 s and a write every 10 s on its own kept-alive
// connection, and a probe asks "/checkConnection" on fresh connections twice a second. Rounds
// alternate between the phones alone and the phones beside one host holding thousands of slow
// connections (each sends a byte of an endless head every 3 s, and comes back whenever the
// service closes it). Prints how long the phones' requests took in each kind of round, with the
// load average.
//
//     service_load_bench [--phones N] [--slow N] [--seconds S] [--rounds N] [--db-dir DIR]

#include "CycleReads.h"
#include "SlowFlood.h"

#include "service/Server.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Figures {
    std::vector<double> ms;
    size_t failed = 0;

    void add(const Figures &other)
    {
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
        failed += other.failed;
    }
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        const auto at = [this](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
        const auto over100 = size_t(ms.end() - std::upper_bound(ms.begin(), ms.end(), 100.0));
        std::printf("  %-26s %6zu answered, %zu not; ms p50 %5.2f  p90 %5.2f  p99 %6.2f  max %7.2f; %zu over 100 ms\n",
                    what, ms.size(), failed, at(0.5), at(0.9), at(0.99), ms.empty() ? 0.0 : ms.back(), over100);
    }
};

std::string stampOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

// Phone i connects from 127.0.1.i (and on past 255): each phone is a host of its own.
std::string phoneAddress(int index)
{
    return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

struct PhoneFigures {
    Figures reads;
    Figures writes;
};

// One phone: the refresh cycle every 2 s with the stamp of its previous cycle, a write every
// fifth cycle, all on one kept-alive connection.
void phone(int port, int index, Clock::time_point end, PhoneFigures &out)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true); // as Qt's client does: a body never waits on Nagle
    client.set_read_timeout(30);
    const std::string from = phoneAddress(index);
    client.set_socket_options([from](int fd) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof(source));
    });
    const int bearer = 1 + index % 3;
    const std::string user = std::to_string(bearer);
    std::string stamp = "2020-01-01T00:00:00.000";
    const auto timed = [&](Figures &into, const auto &send) {
        const auto begin = Clock::now();
        const httplib::Result res = send();
        if (res && res->status == 200)
            into.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        else
            ++into.failed;
    };
    std::mt19937 random(index);
    auto next = Clock::now() + std::chrono::milliseconds(random() % 2000);
    for (int cycle = 0; next < end; ++cycle, next += 2s) {
        std::this_thread::sleep_until(next);
        const QDateTime started = QDateTime::currentDateTime();
        timed(out.reads, [&] { return client.Get("/checkConnection"); });
        for (const auto &path : servicebench::cycleReads(user, stamp))
            timed(out.reads, [&] { return client.Get(path.c_str()); });
        if (cycle % 5 == 4) {
            const std::string event = R"({"id":0,"idUsuario":)" + user + R"(,"fechaHora":")" + stampOf(started)
                                      + R"(","evento":"PHONE )" + std::to_string(index) + R"(","observacion":""})";
            timed(out.writes, [&] { return client.Post("/UsuariosCamillerosObservaciones", event, "application/json"); });
        }
        stamp = stampOf(started.addMSecs(-1000));
    }
}

struct Round {
    Figures reads, writes, probes;
};

void runRound(int port, int phones, int seconds, Round &into)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<PhoneFigures> perPhone(static_cast<size_t>(phones));
    std::vector<std::thread> threads;
    for (int i = 0; i < phones; ++i)
        threads.emplace_back(phone, port, i, end, std::ref(perPhone[size_t(i)]));
    // The probe a device makes when it starts: a fresh connection, twice a second.
    for (auto next = Clock::now() + 1s; next < end; next += 500ms) {
        std::this_thread::sleep_until(next);
        httplib::Client fresh("127.0.0.1", port);
        fresh.set_read_timeout(30);
        const auto begin = Clock::now();
        const auto res = fresh.Get("/checkConnection");
        if (res && res->status == 200)
            into.probes.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        else
            ++into.probes.failed;
    }
    for (auto &t : threads)
        t.join();
    for (const auto &figures : perPhone) {
        into.reads.add(figures.reads);
        into.writes.add(figures.writes);
    }
}

void printLoad(const char *when)
{
    double load[3] = {};
    if (::getloadavg(load, 3) == 3)
        std::printf("  load average %s: %.2f, %.2f, %.2f\n", when, load[0], load[1], load[2]);
}

void report(const char *what, Round &round)
{
    std::printf("%s\n", what);
    Figures all;
    all.add(round.reads);
    all.add(round.writes);
    all.print("phones' requests");
    round.reads.print("  reads");
    round.writes.print("  writes");
    round.probes.print("fresh /checkConnection");
}

int argument(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const int phones = argument(argc, argv, "--phones", 200);
    const int slow = argument(argc, argv, "--slow", 3000);
    const int seconds = argument(argc, argv, "--seconds", 20);
    const int rounds = argument(argc, argv, "--rounds", 2);

    // --db-dir: where the database lives (a tmpfs tells the disk's share of the figures apart).
    const char *dbDir = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--db-dir") == 0)
            dbDir = argv[i + 1];
    QTemporaryDir dir = dbDir ? QTemporaryDir(QString::fromLocal8Bit(dbDir) + QStringLiteral("/load-XXXXXX")) : QTemporaryDir();
    service::Server server(dir.filePath(QStringLiteral("hospital.db")));
    server.setOpenContract(true); // phones of the bare contract: the figures are the connections'
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    if (port <= 0)
        return 1;
    std::printf("%d phones (each its own address), %d slow connections from 127.0.0.2, %d rounds of each kind, "
                "%d s each, alternated; service on port %d\n",
                phones, slow, rounds, seconds, port);
    printLoad("at start");

    Round alone, beside;
    SlowFlood::Figures flood;
    for (int r = 0; r < rounds; ++r) {
        runRound(port, phones, seconds, alone);
        SlowFlood slowHost(port, "127.0.0.2", slow);
        runRound(port, phones, seconds, beside);
        flood.add(slowHost.stop());
    }
    report("phones alone", alone);
    report("phones beside the slow connections", beside);
    std::printf("slow connections: %zu opened, %zu of them closed by the service, %zu bytes sent\n", flood.opened,
                flood.closedByService, flood.bytesSent);
    printLoad("at end");
    server.stop();
    const auto failures = alone.reads.failed + alone.writes.failed + beside.reads.failed + beside.writes.failed;
    return failures == 0 ? 0 : 1;
}
