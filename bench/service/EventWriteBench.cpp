// A bearer event written through the service (POST /UsuariosCamillerosObservaciones on a
// kept-alive connection) with 1,000 and with 25,000 events already stored, with the events
// table's index and, beside it in the same run, without it. Google Benchmark's header gives the
// load average. The table grows by the writes measured, so each series makes 2,000.

#include "service/Database.h"
#include "service/Hospital.h"
#include "service/Server.h"

#include "records/DateTime.h"

#include <QTemporaryDir>

#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>

namespace {

void eventWrite(benchmark::State &state)
{
    const qint64 rows = state.range(0);
    const bool indexed = state.range(1) != 0;
    QTemporaryDir dir;
    service::Server server(dir.filePath(QStringLiteral("hospital.db")));
    server.setOpenContract(true); // the writes as the bare contract has them: the figure is the table's
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    service::Database &db = server.hospital()->database();
    const qint64 start = records::DateTime::fromParts(2024, 1, 1, 8, 0, 0).ticks();
    db.transaction([&] {
        db.exec("INSERT INTO UsuariosCamillerosObservaciones (idUsuario, fechaHora, evento, observacion) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                "SELECT 1 + i % 3, ?2 + i * ?3, 'COMENZADO', 'evento ' || i FROM n",
                {rows, start, qint64(records::DateTime::TicksPerSecond) * 60});
    });
    if (!indexed)
        db.exec("DROP INDEX EventosPorCamillero");
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    int n = 0;
    for (auto _ : state) {
        // Each a new event: a repeat would be found and answered without a write.
        const std::string body = R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:00.)" + std::to_string(n % 1000)
                                 + R"(","evento":"OCUPADO","observacion":"escritura )" + std::to_string(n) + "\"}";
        ++n;
        auto res = client.Post("/UsuariosCamillerosObservaciones", body, "application/json");
        if (!res || res->status != 200) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["rows"] = double(rows);
    server.stop();
}

BENCHMARK(eventWrite)
    ->ArgNames({"rows", "indexed"})
    ->Args({1000, 1})
    ->Args({25000, 1})
    ->Args({1000, 0})
    ->Args({25000, 0})
    ->Iterations(2000) // the table stays near its starting size
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

CAMILLERO_BENCHMARK_MAIN()
