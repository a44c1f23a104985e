// A large hospital's catalogue: 10,000 sites, 2,000 users with passwords, 1,000 accessories and
// 100 records in every other list. Measures reading each list's JSON against nlohmann's own
// parse of the same bytes, writing it, and loading and saving the whole read buffer's cache.

#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "records/Json.h"
#include "store/Containers.h"
#include "store/Storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

using namespace records;

namespace {

// Fills a catalogue with generated records, times JSON and cache work on it, and prints how
// reading compares with nlohmann's parse. Each value comes from the record's index and the field's
// type and name, so every run works on the same data. The first registerList call in main builds
// the shared Catalogue, which fills a READ_BUFFER and saves it. The list benchmarks work from that
// buffer's lists, and the cache ones go through the same storage. RatioReporter keeps the times by
// name and pairs them at the end.
template <class T>
void fill(T &v, int i, const char *name)
{
    // The field's type picks the branch at compile time, so a type with no case of its own must
    // accept nullptr or the build fails. Index 10 gives false, an OptInt of 10 and 2024-11-11
    // 10:10:10 with a last part of 79190, while index 9 leaves the OptInt empty. Days stop at 28,
    // so the date exists in every month.
    if constexpr (std::is_same_v<T, qint32>)
        v = i;
    else if constexpr (std::is_same_v<T, bool>)
        v = i % 2;
    else if constexpr (std::is_same_v<T, Text>)
        v = QStringLiteral("%1 %2 Pabellón Norte").arg(QLatin1String(name)).arg(i);
    else if constexpr (std::is_same_v<T, OptInt>)
        v = i % 3 ? OptInt(i) : std::nullopt;
    else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, OptDateTime>)
        v = DateTime::fromParts(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 59, i * 7919 % 10'000'000);
    else
        v = nullptr;
}

// Indexes run from 1 to count. fill reaches each field through the member pointer that
// forEachField hands over, so a field added to that walk needs no change here.
template <class R>
RefList<R> makeList(int count)
{
    RefList<R> list;
    for (int i = 1; i <= count; ++i) {
        auto r = std::make_shared<R>();
        forEachField<R>([&](const auto &f) { fill((*r).*(f.member), i, f.name); });
        list.push_back(std::move(r));
    }
    return list;
}

// The member order matters: storage is built from the folder, keys and log, and buffer from
// storage. Destruction runs the other way, so the folder outlives its users.
struct Catalogue {
    QTemporaryDir dir;
    platform::MemoryKeyStore keys;
    platform::CaptureLog log;
    store::Storage storage{dir.path(), keys, log};
    store::READ_BUFFER buffer{&storage};

    Catalogue()
    {
        fillList(buffer.AccesoriosCuidados, 1000);
        fillList(buffer.MediosTransportes, 100);
        fillList(buffer.Pacientes, 100);
        fillList(buffer.Sitios, 10'000);
        fillList(buffer.TiposAccesoriosCuidados, 100);
        fillList(buffer.TiposSitios, 100);
        fillList(buffer.TiposUsuariosCamilleros, 100);
        fillList(buffer.UsuariosCamilleros, 2000);
        fillList(buffer.Traslados, 100);
        fillList(buffer.TrasladosTipos, 100);
        fillList(buffer.TrasladosDestinos, 100);
        fillList(buffer.TrasladosEstados, 100);
        fillList(buffer.TrasladosObservaciones, 100);
        fillList(buffer.TrasladosAccesoriosCuidados, 100);
        fillList(buffer.Mensajes, 100);
        fillList(buffer.Motivos, 100);
        // cacheLoad reads what this call writes, so it must come after the fills.
        buffer.Save();
    }
    template <class C>
    void fillList(C &container, int count) { container.data = makeList<typename C::Record>(count); }
};

// Built on the first call, which registerList makes before the benchmarks run, so filling and
// saving stay out of the timed loops.
Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

// Serialises the list once, so reading and parsing are timed on the same bytes. The lambdas
// capture by value because they run after this function has returned.
template <class C>
void registerList(const char *name, C store::READ_BUFFER::*member)
{
    using R = typename C::Record;
    const QByteArray bytes = json::writeList((catalogue().buffer.*member).data);
    // The label, such as Sitio/10000, is shared by the three benchmark names; RatioReporter needs
    // it identical to match a read with its parse.
    const std::string label = std::string(name) + "/" + std::to_string((catalogue().buffer.*member).data.size());
    benchmark::RegisterBenchmark(("json_read/" + label).c_str(), [bytes](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(json::readList<R>(bytes));
        state.SetBytesProcessed(state.iterations() * bytes.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("nlohmann_parse/" + label).c_str(), [bytes](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(nlohmann::json::parse(bytes.begin(), bytes.end()));
        state.SetBytesProcessed(state.iterations() * bytes.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("json_write/" + label).c_str(), [member](benchmark::State &state) {
        const auto &list = (catalogue().buffer.*member).data;
        qint64 bytes = 0;
        for (auto _ : state)
            bytes += json::writeList(list).size();
        state.SetBytesProcessed(bytes);
    })->Unit(benchmark::kMillisecond);
}

// Each pass starts from a new buffer on the catalogue's storage, so its construction and
// destruction are timed along with Load.
void cacheLoad(benchmark::State &state)
{
    for (auto _ : state) {
        store::READ_BUFFER loaded(&catalogue().storage);
        loaded.Load();
        benchmark::DoNotOptimize(loaded.Sitios.data.size());
    }
}

void cacheSave(benchmark::State &state)
{
    for (auto _ : state)
        catalogue().buffer.Save();
}

// Prints the usual table, then each list's reading time as a multiple of nlohmann's parse.
class RatioReporter : public benchsupport::LoadReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        LoadReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        LoadReporter::Finalize();
        std::printf("\njson_read / nlohmann_parse (target below 2.5):\n");
        for (const auto &[name, time] : m_times) {
            // The prefix is 10 characters long, so json_read/Sitio/10000 leaves Sitio/10000, which
            // finds nlohmann_parse/Sitio/10000. Both are registered in milliseconds, so 5 against
            // 2 prints 2.50. A list whose parse was filtered out gets no line.
            if (name.rfind("json_read/", 0) != 0)
                continue;
            const auto parse = m_times.find("nlohmann_parse/" + name.substr(10));
            if (parse != m_times.end())
                std::printf("  %-40s %.2f\n", name.substr(10).c_str(), time / parse->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using B = store::READ_BUFFER;
    registerList("AccesorioCuidado", &B::AccesoriosCuidados);
    registerList("MedioTransporte", &B::MediosTransportes);
    registerList("Paciente", &B::Pacientes);
    registerList("Sitio", &B::Sitios);
    registerList("TipoAccesorioCuidado", &B::TiposAccesoriosCuidados);
    registerList("TipoSitio", &B::TiposSitios);
    registerList("TipoUsuarioCamillero", &B::TiposUsuariosCamilleros);
    registerList("UsuarioCamillero", &B::UsuariosCamilleros);
    registerList("Traslado", &B::Traslados);
    registerList("TrasladoTipo", &B::TrasladosTipos);
    registerList("TrasladoDestino", &B::TrasladosDestinos);
    registerList("TrasladoEstado", &B::TrasladosEstados);
    registerList("TrasladoObservacion", &B::TrasladosObservaciones);
    registerList("TrasladoAccesorioCuidado", &B::TrasladosAccesoriosCuidados);
    registerList("Mensaje", &B::Mensajes);
    registerList("Motivo", &B::Motivos);
    benchmark::RegisterBenchmark("cache_load/READ_BUFFER (target below 100 ms)", cacheLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache_save/READ_BUFFER", cacheSave)->Unit(benchmark::kMillisecond);

    // Comes after the registrations and takes the library's own flags out of argv.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
