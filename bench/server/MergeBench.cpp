// Merging a download of 10,000 sites into a read buffer of 10,000: half the download replaces
// held sites, half is new. With the cache file's rewrite (part of every merge) and without it.

#include "BenchRig.h"
#include "server/SessionManagement.h"

#include "BenchMain.h"
#include <benchmark/benchmark.h>

using namespace server;

namespace {

// Times SessionManagement's merge of one generated site list into another. Ids run from the first
// argument upwards, and all the fields derive from the id, so site 7000 has equal values in both
// lists but is a separate object. mergeSites holds ids 0 to 9,999 and downloads 5,000 to 14,999,
// so 5,000 ids overlap.
records::RefList<records::Sitio> sites(int from, int count)
{
    records::RefList<records::Sitio> list;
    list.reserve(size_t(count));
    for (int id = from; id < from + count; ++id) {
        auto site = std::make_shared<records::Sitio>();
        site->idSitio = id;
        site->codigo = QStringLiteral("S%1").arg(id);
        site->nombre = QStringLiteral("Habitación %1, planta %2").arg(id).arg(id % 9);
        site->idTIpoSitio = 1 + id % 4;
        site->fechaCreacion = records::DateTime::fromParts(2023, 1, 1, 8, 0, 0);
        site->fechaModificacion = records::DateTime::fromParts(2024, 5, 6, 9, id % 60, 0, id);
        list.push_back(std::move(site));
    }
    return list;
}

void mergeSites(benchmark::State &state, bool withFile)
{
    bench::BenchRig rig;
    // With a null storage the buffer has no cache file to rewrite.
    store::READ_BUFFER buffer(withFile ? &rig.storage : nullptr);
    SessionManagement session(rig.services, rig.storage, QStringLiteral("http://hospital.test/write"));
    session.attachReadBuffer(&buffer);
    const auto held = sites(0, 10'000);
    store::SITIOS download;
    download.data = sites(5'000, 10'000);
    for (auto _ : state) {
        state.PauseTiming();
        // The merge changes the buffer, so each pass puts the held list back, with the clock
        // paused to keep that copy out of the figure.
        buffer.Sitios.data = held;
        state.ResumeTiming();
        session.updateSitios(download);
        benchmark::DoNotOptimize(buffer.Sitios.data.data());
    }
    // Read after the last merge: the two id ranges together cover 15,000 sites.
    state.counters["sites"] = double(buffer.Sitios.data.size());
}

void BM_MergeSites_WithFileRewrite(benchmark::State &state) { mergeSites(state, true); }
void BM_MergeSites_MemoryOnly(benchmark::State &state) { mergeSites(state, false); }

} // namespace

BENCHMARK(BM_MergeSites_WithFileRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSites_MemoryOnly)->Unit(benchmark::kMillisecond);

CAMILLERO_BENCHMARK_MAIN()
