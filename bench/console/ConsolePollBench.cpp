// The console's update poll against the service on loopback, over a busy day (50 bearers who
// all reached the service, 500 transfers): the usual answer (the board only, nothing changed)
// and the answer after a change (the board with the transfers and messages of the day).

#include "ConsoleFixture.h"

#include "service/Hospital.h"
#include "service/Server.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Member order matters, as destruction runs backwards: the client goes before the server it talks
// to, and the folder with the database goes last.
struct BusyService {
    QTemporaryDir dir;
    std::unique_ptr<service::Server> server;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers session;
    std::string stamp;

    BusyService()
    {
        const QString path = dir.filePath(QStringLiteral("hospital.db"));
        {
            // The inner scope closes this hospital before the server opens the same file.
            service::Hospital hospital(path);
            consolebench::fillBusyDay(hospital);
        }
        server = std::make_unique<service::Server>(path);
        const int port = server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        auto login = client->Post("/console/api/login", {{"Origin", origin}},
                                  R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
        // Leaves `session` empty, which is how poll learns that the login failed.
        if (!login || login->status != 200)
            return;
        const std::string cookie = login->get_header_value("Set-Cookie");
        // Keeps only the name and value of the cookie: "id=abc; Path=/" becomes "id=abc".
        session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        // Every bearer's device has been in touch.
        for (int b = 1; b <= consolebench::Bearers; ++b)
            client->Get(("/Traslados?idUsuario=" + std::to_string(100 + b) + "&fechaModificacion=2999-01-01T00:00:00.000").c_str());
        // Asked last, so that the stamp already covers whatever the bearers' requests above
        // changed.
        if (auto first = client->Get("/console/api/estado", session))
            stamp = nlohmann::json::parse(first->body)["cambio"].get<std::string>();
    }
};

BusyService &busy()
{
    // Built on the first call and shared by both benchmarks. poll calls it before its timed loop,
    // so the filling and the login are not measured.
    static BusyService s;
    return s;
}

// With `changed` the stamp is sent empty, which gets the full answer without altering any data;
// otherwise the stamp from the setup is sent on every poll.
void poll(benchmark::State &state, bool changed)
{
    BusyService &s = busy();
    if (s.session.empty()) {
        state.SkipWithError("the console login failed");
        return;
    }
    const std::string path = "/console/api/estado?cambio=" + (changed ? std::string() : s.stamp);
    std::vector<double> ms;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto res = s.client->Get(path.c_str(), s.session);
        // Each request is timed by itself as well, since the library's own figure is a mean and
        // the counters need the single values.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res || res->status != 200) {
            state.SkipWithError("poll failed");
            return;
        }
        bytes = res->body.size();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 100 polls this is index 90 of the sorted times. The index stays in range even for one
    // poll, where it is 0.
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["bytes"] = double(bytes);
}

void BM_ConsolePollNothingChanged(benchmark::State &state)
{
    poll(state, false);
}
void BM_ConsolePollAfterAChange(benchmark::State &state)
{
    poll(state, true);
}

BENCHMARK(BM_ConsolePollNothingChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConsolePollAfterAChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
