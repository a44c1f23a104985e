// One refresh cycle of a bearer's device against the demo hospital on loopback: the message read
// and the five reads of the transfer chain, when nothing changed and on a first start; and the
// same with nothing changed on the open contract, the floor of what the device token costs.

#include "CycleReads.h"
#include "service/Server.h"

#include <QTemporaryDir>

#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

void refreshCycle(benchmark::State &state, const std::string &stamp, bool openContract = false)
{
    QTemporaryDir dir;
    service::Server server(dir.filePath(QStringLiteral("hospital.db")));
    server.setOpenContract(openContract);
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // The phone's token, checked with every read as it is in the hospital.
    if (!openContract) {
        const auto login = client.Post("/Dispositivos/Sesion", R"({"usuario":"jperez","password":"camilla1"})",
                                       "application/json");
        if (!login || login->status != 200) {
            state.SkipWithError("the device login failed");
            return;
        }
        const auto answer = nlohmann::json::parse(login->body);
        client.set_bearer_token_auth(answer["token"].get<std::string>());
    }
    const std::vector<std::string> paths = servicebench::cycleReads("1", stamp);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto &path : paths) {
            auto res = client.Get(path.c_str());
            if (!res || res->status != 200) {
                state.SkipWithError("request failed");
                return;
            }
            bytes += res->body.size();
        }
    }
    state.counters["bytes/cycle"] = double(bytes) / double(state.iterations());
    server.stop();
}

void BM_RefreshNothingChanged(benchmark::State &state)
{
    refreshCycle(state, "2999-01-01T00:00:00.000");
}
void BM_RefreshFirstStart(benchmark::State &state)
{
    refreshCycle(state, "2020-01-01T00:00:00.000");
}
void BM_RefreshNothingChangedOpenContract(benchmark::State &state)
{
    refreshCycle(state, "2999-01-01T00:00:00.000", true);
}

BENCHMARK(BM_RefreshNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshFirstStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshNothingChangedOpenContract)->Unit(benchmark::kMicrosecond);

} // namespace

CAMILLERO_BENCHMARK_MAIN()
