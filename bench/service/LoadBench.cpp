// A ward's worth of phones against the reference service on loopback: each runs the refresh
// cycle's reads every 2 s and a write every 10 s on its own kept-alive connection, while slow
// clients trickle their heads in (coming back whenever the service closes on them) and a probe
// asks "/checkConnection" on fresh connections.
// Prints how many requests were answered and how long they took.
//
//     service_load_bench [--phones N] [--seconds S] [--slow N] [--db-dir DIR]

#include "service/Server.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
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
        std::printf("%-24s %6zu answered, %zu not; ms p50 %5.2f  p90 %5.2f  p99 %6.2f  max %7.2f; %zu over 100 ms\n",
                    what, ms.size(), failed, at(0.5), at(0.9), at(0.99), ms.empty() ? 0.0 : ms.back(), over100);
    }
};

std::string stampOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

// One phone: the refresh cycle every 2 s with the stamp of its previous cycle, a write every
// fifth cycle, all on one kept-alive connection.
struct PhoneFigures {
    Figures reads;
    Figures writes;
};

void phone(int port, int index, Clock::time_point end, PhoneFigures &out)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true); // as Qt's client does: a body never waits on Nagle
    client.set_read_timeout(30);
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
        const std::string reads[] = {
            "/checkConnection",
            "/Mensajes?idUsuario=" + user + "&fechaModificacion=" + stamp,
            "/Pacientes?idUsuario=" + user + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
            "/Traslados?idUsuario=" + user + "&fechaModificacion=" + stamp,
            "/TrasladosAccesoriosCuidados?idUsuario=" + user + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
            "/TrasladosDestinos?idUsuario=" + user + "&fechaModificacion=" + stamp,
            "/TrasladosObservaciones?idUsuario=" + user + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
        };
        for (const auto &path : reads)
            timed(out.reads, [&] { return client.Get(path.c_str()); });
        if (cycle % 5 == 4) {
            const std::string event = R"({"id":0,"idUsuario":)" + user + R"(,"fechaHora":")" + stampOf(started)
                                      + R"(","evento":"PHONE )" + std::to_string(index) + R"(","observacion":""})";
            timed(out.writes, [&] { return client.Post("/UsuariosCamillerosObservaciones", event, "application/json"); });
        }
        stamp = stampOf(started.addMSecs(-1000));
    }
}

// A client that sends its head one line every 3 s and never finishes it; when the service
// closes on it, it comes back.
void slowClient(int port, Clock::time_point end)
{
    while (Clock::now() < end) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
            std::string line = "GET /checkConnection HTTP/1.1\r\n";
            while (Clock::now() < end && ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) > 0) {
                line = "X-Slow: " + std::to_string(Clock::now().time_since_epoch().count()) + "\r\n";
                std::this_thread::sleep_for(3s);
            }
        }
        ::close(fd);
    }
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
    const int seconds = argument(argc, argv, "--seconds", 60);
    const int slow = argument(argc, argv, "--slow", 40);

    // --db-dir: where the database lives (a tmpfs tells the disk's share of the figures apart).
    const char *dbDir = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--db-dir") == 0)
            dbDir = argv[i + 1];
    QTemporaryDir dir = dbDir ? QTemporaryDir(QString::fromLocal8Bit(dbDir) + QStringLiteral("/load-XXXXXX")) : QTemporaryDir();
    service::Server server(dir.filePath(QStringLiteral("hospital.db")));
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    if (port <= 0)
        return 1;
    std::printf("%d phones, %d slow clients, %d s, service on port %d\n", phones, slow, seconds, port);

    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<PhoneFigures> perPhone(static_cast<size_t>(phones));
    std::vector<std::thread> threads;
    for (int i = 0; i < slow; ++i)
        threads.emplace_back(slowClient, port, end);
    for (int i = 0; i < phones; ++i)
        threads.emplace_back(phone, port, i, end, std::ref(perPhone[size_t(i)]));

    // The probe a device makes when it starts: a fresh connection, twice a second.
    Figures probes;
    for (auto next = Clock::now() + 1s; next < end; next += 500ms) {
        std::this_thread::sleep_until(next);
        httplib::Client fresh("127.0.0.1", port);
        fresh.set_read_timeout(30);
        const auto begin = Clock::now();
        const auto res = fresh.Get("/checkConnection");
        if (res && res->status == 200)
            probes.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        else
            ++probes.failed;
    }
    for (auto &t : threads)
        t.join();

    Figures all, reads, writes;
    for (const auto &figures : perPhone) {
        reads.add(figures.reads);
        writes.add(figures.writes);
    }
    all.add(reads);
    all.add(writes);
    all.print("phones' requests");
    reads.print("  reads");
    writes.print("  writes");
    probes.print("fresh /checkConnection");
    server.stop();
    return all.failed == 0 && probes.failed == 0 ? 0 : 1;
}
