// The console's update poll against the service on loopback, over a busy day (50 bearers who
// all reached the service, 500 or 5,000 transfers): the usual answer (nothing changed: the board
// and the band), the answer after one change (the board with that one row), and the whole day
// that a page gets when it opens. Google Benchmark prints the load average in its header.

#include "ConsoleFixture.h"

#include "service/Hospital.h"
#include "service/Server.h"

#include <QTemporaryDir>

#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

// A busy hospital in a temporary folder, the server running on it and a client logged in to the
// console. Members are destroyed in reverse order, so the client and the server go before the
// folder that holds the database.
struct BusyService {
    QTemporaryDir dir;
    std::unique_ptr<service::Server> server;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers session;
    std::string stamp;
    int transfers = 0;

    explicit BusyService(int count) : transfers(count)
    {
        const QString path = dir.filePath(QStringLiteral("hospital.db"));
        {
            // The inner block ends this hospital's life before the server opens the same database
            // file.
            service::Hospital hospital(path);
            consolebench::fillBusyDay(hospital, count);
        }
        server = std::make_unique<service::Server>(path);
        const int port = server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Reusing the connection keeps its set-up cost out of the measured polls.
        client->set_keep_alive(true);
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        auto login = client->Post("/console/api/login", {{"Origin", origin}},
                                  R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
        // Leaves session empty, which poll takes as a failed login.
        if (!login || login->status != 200)
            return;
        const std::string cookie = login->get_header_value("Set-Cookie");
        // Only the name=value part before the first semicolon is sent back; attributes such as
        // Path are cut off.
        session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        // Every bearer's device has been in touch.
        for (int b = 1; b <= consolebench::Bearers; ++b)
            client->Get(("/Traslados?idUsuario=" + std::to_string(100 + b) + "&fechaModificacion=2999-01-01T00:00:00.000").c_str());
        refresh();
    }
    // Sends the last stamp and keeps the one in the answer, so the next poll asks from there; with
    // no answer the old stamp stays.
    void refresh()
    {
        if (auto res = client->Get("/console/api/estado?cambio=" + stamp, session))
            stamp = nlohmann::json::parse(res->body)["cambio"].get<std::string>();
    }
};

// Builds the service for a transfer count at first use and keeps it until exit, so repeated calls
// of a benchmark do not refill the day. Benchmarks with the same count share its data and stamp,
// including the state writes made for OneChange.
BusyService &busy(int transfers)
{
    static std::map<int, std::unique_ptr<BusyService>> services;
    auto &s = services[transfers];
    if (!s)
        s = std::make_unique<BusyService>(transfers);
    return *s;
}

enum class Kind { NothingChanged, OneChange, WholeDay };

void poll(benchmark::State &state, Kind kind)
{
    BusyService &s = busy(int(state.range(0)));
    if (s.session.empty()) {
        state.SkipWithError("the console login failed");
        return;
    }
    std::vector<double> ms;
    size_t bytes = 0;
    int round = 0;
    for (auto _ : state) {
        std::string path = "/console/api/estado?cambio=";
        if (kind == Kind::OneChange) {
            // A bearer's state write, outside the time measured.
            state.PauseTiming();
            // Round 0 puts transfer 1 in state 2, round 1 puts transfer 2 in state 3, and the ids
            // start over after the last transfer.
            const int id = 1 + round % s.transfers;
            const std::string body = R"({"idTraslado":)" + std::to_string(id) + R"(,"idEstado":)" + std::to_string(2 + round % 2) + "}";
            httplib::Client device("127.0.0.1", s.server->port());
            device.Put(("/Traslados/" + std::to_string(id)).c_str(), body, "application/json");
            ++round;
            state.ResumeTiming();
        }
        if (kind != Kind::WholeDay)
            path += s.stamp;
        // Timed by hand because the median and the 90th percentile need each request's own time;
        // the library's figure also covers the JSON parsing below.
        const auto start = std::chrono::steady_clock::now();
        auto res = s.client->Get(path.c_str(), s.session);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res || res->status != 200) {
            state.SkipWithError("poll failed");
            return;
        }
        bytes = res->body.size();
        // Without the new stamp, the next poll would still ask from before this change and not
        // just for its own.
        if (kind == Kind::OneChange)
            s.stamp = nlohmann::json::parse(res->body)["cambio"].get<std::string>();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 200 samples this is index 180 of the sorted times; a single sample gives index 0.
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["bytes"] = double(bytes);
}

void BM_ConsolePollNothingChanged(benchmark::State &state) { poll(state, Kind::NothingChanged); }
void BM_ConsolePollAfterAChange(benchmark::State &state) { poll(state, Kind::OneChange); }
void BM_ConsolePollWholeDay(benchmark::State &state) { poll(state, Kind::WholeDay); }

BENCHMARK(BM_ConsolePollNothingChanged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConsolePollAfterAChange)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConsolePollWholeDay)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

CAMILLERO_BENCHMARK_MAIN()
