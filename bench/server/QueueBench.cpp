// Adding a write behind 1,000 pending ones rewrites the whole queue file; compared with one
// durable replacement of the same bytes, the floor any whole-file save has to pay.

#include "BenchRig.h"
#include "server/SessionManagement.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace server;

namespace {

// The length of the queue before the first timed add.
constexpr int pending = 1'000;
constexpr int adds = 100; // the queue grows from 1,000 to 1,100 during the run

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

// The pending writes go straight into the list and are saved once; adding them through the queue
// would rewrite the file 1,000 times before the timing starts. StartExecutionQueue isn't called
// here, so the run measures adding alone.
void BM_AddToExecutionQueue_1000Pending(benchmark::State &state)
{
    bench::BenchRig rig;
    SessionManagement session(rig.services, rig.storage, QStringLiteral("http://hospital.test/write"));
    for (int i = 0; i < pending; ++i)
        session.getSerialization().data.push_back(transferWrite(i));
    session.getSerialization().Save();
    int next = pending;
    for (auto _ : state)
        session.AddToExecutionQueue(transferWrite(next++));
    state.counters["fileKiB"] = double(QFileInfo(rig.storage.path(SERIALIZATION::fileName)).size()) / 1024.0;
}

// Uses 1,000 + 100 / 2 = 1,050 writes, the middle of the queue's growth from 1,000 to 1,100, so
// the average file size is about the same in both measurements.
void replaceTheSameBytes(benchmark::State &state, store::Durability durability)
{
    bench::BenchRig rig;
    SERIALIZATION list(rig.storage);
    for (int i = 0; i < pending + adds / 2; ++i)
        list.data.push_back(transferWrite(i));
    // Encoded once, before the loop, so the time is that of the replacement alone.
    const QByteArray bytes = list.encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.storage.replace(SERIALIZATION::fileName, bytes, durability));
    state.counters["fileKiB"] = double(bytes.size()) / 1024.0;
}

void BM_DurableReplaceOfTheSameBytes(benchmark::State &state)
{
    replaceTheSameBytes(state, store::Durability::Flush);
}

// What the rewrite after an accepted write costs: the folder is not synced.
void BM_AtomicOnlyReplaceOfTheSameBytes(benchmark::State &state)
{
    replaceTheSameBytes(state, store::Durability::AtomicOnly);
}

} // namespace

// The fixed count is what bounds the growth: left to choose, the library could add many more
// writes, and the 1,050 used for comparison would no longer be the middle.
BENCHMARK(BM_AddToExecutionQueue_1000Pending)->Iterations(adds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableReplaceOfTheSameBytes)->Iterations(adds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicOnlyReplaceOfTheSameBytes)->Iterations(adds)->Unit(benchmark::kMillisecond);
