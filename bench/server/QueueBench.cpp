// A bearer's change behind 10, 1,000 and 10,000 pending writes: the add itself (on the UI thread,
// in the handler) and the add with the end of its turn (the one wait for the disk), beside the
// floor any durable add pays, one line appended and synced. The load average is printed with them.

#include "BenchRig.h"
#include "server/QueueFile.h"
#include "server/SessionManagement.h"

#include <QFileInfo>
#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace server;

namespace {

constexpr int adds = 200;

// A transfer's update with a realistic body. arg() replaces both places marked %1, so id 7 gives
// "idTraslado":7 and "A7", and the call ends in /7.
UpdateComponentRef transferWrite(int id)
{
    auto uc = std::make_shared<UpdateComponent>();
    uc->call = QStringLiteral("/Traslados/%1").arg(id);
    uc->method = QStringLiteral("PUT");
    uc->payload = QStringLiteral(
                      R"({"idTraslado":%1,"fechaHora":"2024-05-06T10:15:00","idUsuarioConsola":3,"idUsuarioCamillero":12,)"
                      R"("idTipoTraslado":2,"numeroAdmision":"A%1","observacion":"Paciente con oxígeno","idSitioOrigen":41,)"
                      R"("idSitioActual":41,"idMedioTransporte":5,"idaYVuelta":false,"idEstado":4,)"
                      R"("fechaCreacion":"2024-05-06T09:58:12.113","fechaModificacion":"2024-05-06T10:21:40.5"})")
                      .arg(id);
    return uc;
}

void addBehind(benchmark::State &state, bool endTurn)
{
    const int pending = int(state.range(0));
    bench::BenchRig rig;
    auto session = std::make_unique<SessionManagement>(rig.services, rig.storage, QStringLiteral("http://hospital.test/write"));
    for (int i = 0; i < pending; ++i)
        session->getSerialization().data.push_back(transferWrite(i));
    session->getSerialization().Save();
    session = std::make_unique<SessionManagement>(rig.services, rig.storage, QStringLiteral("http://hospital.test/write"));
    int next = pending;
    session->AddToExecutionQueue(transferWrite(next++)); // the file loaded before the clock runs
    rig.scheduler.runPending();
    for (auto _ : state) {
        session->AddToExecutionQueue(transferWrite(next++));
        if (endTurn)
            rig.scheduler.runPending();
    }
    rig.scheduler.runPending();
    state.counters["fileKiB"] = double(QFileInfo(rig.storage.path(SERIALIZATION::fileName)).size()) / 1024.0;
}

void BM_QueueAdd(benchmark::State &state)
{
    addBehind(state, false);
}

void BM_QueueAddAndItsDurableStep(benchmark::State &state)
{
    addBehind(state, true);
}

// The floor: one write's line appended to a file and synced.
void BM_DurableAppendOfOneLine(benchmark::State &state)
{
    bench::BenchRig rig;
    const QByteArray line = queuefile::encodeItem(*transferWrite(1), 1, rig.storage.cipher());
    rig.storage.replace(SERIALIZATION::fileName, queuefile::header());
    for (auto _ : state) {
        rig.storage.append(SERIALIZATION::fileName, line);
        benchmark::DoNotOptimize(rig.storage.sync(SERIALIZATION::fileName));
    }
}

} // namespace

BENCHMARK(BM_QueueAdd)->Arg(10)->Arg(1'000)->Arg(10'000)->Iterations(adds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueAddAndItsDurableStep)->Arg(10)->Arg(1'000)->Arg(10'000)->Iterations(adds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableAppendOfOneLine)->Iterations(adds)->Unit(benchmark::kMicrosecond);

CAMILLERO_BENCHMARK_MAIN()
