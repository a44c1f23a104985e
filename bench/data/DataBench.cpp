// The board's questions for a busy bearer: 200 transfers, 50 of them active, over a catalogue
// of 10,000 sites.

#include "DataTestSupport.h"

#include "BenchMain.h"
#include <benchmark/benchmark.h>

using namespace datatest;

namespace {

constexpr int Sites = 10'000;
constexpr int Transfers = 200;
constexpr int Active = 50;

// Fills the in-memory lists directly, with ids worked out from the loop counters so that each
// reference a transfer makes has its record. Both benchmarks check their results against these
// counts.
struct BusyBearer {
    BusyBearer()
    {
        auto &b = root.buffer();
        for (int i = 1; i <= Sites; ++i) {
            auto s = std::make_shared<Sitio>();
            s->idSitio = i;
            s->nombre = QStringLiteral("SITIO %1").arg(i);
            b.Sitios.data.push_back(s);
        }
        for (int i = 1; i <= 6; ++i) {
            auto m = std::make_shared<MedioTransporte>();
            m->idMedioTransporte = i;
            b.MediosTransportes.data.push_back(m);
            b.TrasladosTipos.data.push_back(std::make_shared<TrasladoTipo>(TrasladoTipo{i, QStringLiteral("T"), {}}));
        }
        for (int i = 1; i <= 20; ++i) {
            auto a = std::make_shared<AccesorioCuidado>();
            a->idAccesorioCuidado = i;
            a->nombre = QStringLiteral("ACCESORIO %1").arg(i);
            b.AccesoriosCuidados.data.push_back(a);
        }
        auto me = std::make_shared<UsuarioCamillero>();
        me->idUsuario = 1;
        b.UsuariosCamilleros.data = {me};
        // The login, the user record and the idUsuarioCamillero of each transfer carry the same
        // id, 1.
        root.login.userId = 1;
        for (int i = 1; i <= Transfers; ++i) {
            auto p = std::make_shared<Paciente>();
            p->numeroAdmision = QStringLiteral("ADM-%1").arg(i, 6, 10, QLatin1Char('0'));
            b.Pacientes.data.push_back(p);
            auto t = std::make_shared<Traslado>();
            t->idTraslado = i;
            t->idUsuarioCamillero = 1;
            // Transfers 1 to 50 cycle through states 0 to 7 and the rest alternate between 8 and
            // 10. ActiveTransfers expects exactly 50, so it relies on 0 to 7 counting as active
            // and on 8 and 10 not.
            t->idEstado = i <= Active ? i % 8 : (i % 2 ? 8 : 10);
            // 7 and 200 share no factor, so the transfers get 200 different minutes, out of date
            // order: number 1 lies 7 minutes before the base time, number 29 only 3.
            t->fechaHora = at(6, 9).addSeconds(-60.0 * (i * 7 % Transfers));
            t->idSitioOrigen = (i * 37) % Sites + 1;
            t->idMedioTransporte = i % 6 + 1;
            t->idTipoTraslado = i % 6 + 1;
            t->numeroAdmision = p->numeroAdmision;
            b.Traslados.data.push_back(t);
            for (int k = 0; k < 2; ++k) {
                auto d = std::make_shared<TrasladoDestino>();
                d->id = i * 2 + k;
                d->idTraslado = i;
                // The remainder plus one stays within 1 to 10,000: transfer 200 reaches 10,600 and
                // 10,611, which become sites 601 and 612.
                d->idDestino = (i * 53 + k * 11) % Sites + 1;
                // The destination with orden 2 is stored before the one with orden 1, so list
                // order and orden disagree.
                d->orden = 2 - k;
                b.TrasladosDestinos.data.push_back(d);
                auto a = std::make_shared<TrasladoAccesorioCuidado>();
                a->idTrasladoAccesorioCuidado = i * 2 + k;
                a->idTraslado = i;
                a->idAccesorioCuidado = (i + k) % 20 + 1;
                b.TrasladosAccesoriosCuidados.data.push_back(a);
            }
        }
    }
    UnitRoot root;
};

// Built once, at the first call; both benchmarks make that call before their timed loop, so the
// filling is not measured.
BusyBearer &bearer()
{
    static BusyBearer b;
    return b;
}

void ActiveTransfers(benchmark::State &state)
{
    auto &g = bearer().root.gdm;
    for (auto _ : state) {
        auto list = g.getTrasladosActivosByFecha();
        benchmark::DoNotOptimize(list);
        if (list.size() != size_t(Active))
            state.SkipWithError("wrong active count");
    }
}
BENCHMARK(ActiveTransfers)->Unit(benchmark::kMicrosecond);

// Every lookup one rebuild of the board makes for each transfer: patient, origin, destinations
// and their sites, means of transport, type and accessory names.
void BoardRebuildLookups(benchmark::State &state)
{
    auto &root = bearer().root;
    auto &g = root.gdm;
    // A copy of the list made before timing; the lookups themselves still go to the buffer.
    const auto transfers = root.buffer().Traslados.data;
    for (auto _ : state) {
        int found = 0;
        for (const auto &t : transfers) {
            // The double negation counts a found record as 1 and a null as 0.
            found += !!g.getPacienteByCodigo(t->numeroAdmision);
            found += !!g.getSitiosByID(t->idSitioOrigen);
            for (const auto &d : g.getTrasladosDestinosByIdTraslado(t->idTraslado))
                found += !!g.getSitiosByID(d->idDestino);
            found += !!g.getMedioTransporteByID(*t->idMedioTransporte);
            found += !!g.getTrasladoTipoById(*t->idTipoTraslado);
            found += int(g.getTrasladoAccesoriosCuidados(t->idTraslado).size());
        }
        benchmark::DoNotOptimize(found);
        // Eight per transfer: patient, origin, two destination sites, means, type and two
        // accessories, 1,600 in all. Changing what BusyBearer gives a transfer means changing this
        // factor too.
        if (found != Transfers * 8)
            state.SkipWithError("a lookup missed");
    }
}
BENCHMARK(BoardRebuildLookups)->Unit(benchmark::kMicrosecond);

} // namespace

CAMILLERO_BENCHMARK_MAIN()
