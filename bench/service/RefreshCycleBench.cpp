// One refresh cycle of a bearer's device against the demo hospital on loopback: the message read
// and the five reads of the transfer chain, when nothing changed and on a first start.

#include "service/Server.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>

namespace {

// Runs a real server on loopback over a fresh database in a temporary directory and times six GET
// requests per iteration through one kept-alive client. Start-up and the building of the paths
// stay outside the timed loop. The stamp selects the case: one far in the future asks for changes
// that cannot exist yet, an old one asks for what changed since then.
void refreshCycle(benchmark::State &state, const std::string &stamp)
{
    // Declared before the server so that it is destroyed after it: the database file must outlive
    // the server using it.
    QTemporaryDir dir;
    service::Server server(dir.filePath(QStringLiteral("hospital.db")));
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    const std::string paths[] = {
        "/Mensajes?idUsuario=1&fechaModificacion=" + stamp,
        "/Pacientes?idUsuario=1&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
        "/Traslados?idUsuario=1&fechaModificacion=" + stamp,
        "/TrasladosAccesoriosCuidados?idUsuario=1&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
        "/TrasladosDestinos?idUsuario=1&fechaModificacion=" + stamp,
        "/TrasladosObservaciones?idUsuario=1&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
    };
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto &path : paths) {
            auto res = client.Get(path.c_str());
            // The result is empty when no response arrived, so it is tested before its status is
            // read.
            if (!res || res->status != 200) {
                state.SkipWithError("request failed");
                return;
            }
            bytes += res->body.size();
        }
    }
    // Response bodies only, without headers, averaged over the iterations.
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

BENCHMARK(BM_RefreshNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshFirstStart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
