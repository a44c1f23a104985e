// A board rebuild for a busy bearer: 50 active transfers over a catalogue of 10,000 sites, from
// the call of populateGrid to the frame drawn with the new cards, against the 16.7 ms of one
// 60 Hz frame. The C++ part (populateGrid: lookups, kinds, the element trees of the cards) and the
// QML part (the next frame: the views take the new cards, lay them out and draw) are timed apart,
// each for the refresh (the same transfers rebuilt, as every refresh cycle does) and for the tab
// switch both ways, into "Activos" from a day's 20 completed and cancelled cards and back into
// them, every card made new. A frame with nothing changed is the floor.
//
//     QT_QPA_PLATFORM=offscreen board_bench  (or under xvfb-run for the GL renderer)

#include "BoardScene.h"
#include "BoardTestSupport.h"
#include "records/Codes.h"
#include "ui/kit/QmlModules.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

using namespace boardtest;

namespace {

constexpr int Sites = 10'000;
constexpr int Active = 50;
constexpr int Done = 20; // a day's work: completed ones, every fourth cancelled


struct BusyBoard {
    BusyBoard()
    {
        auto &b = root.gdm.getReadBuffer();
        root.seedHospital();
        b.Sitios.data.clear();
        for (int i = 1; i <= Sites; ++i) {
            auto s = std::make_shared<Sitio>();
            s->idSitio = i;
            s->nombre = QStringLiteral("Sitio de internación %1").arg(i);
            b.Sitios.data.push_back(s);
        }
        // Postponed, waiting and later ones, none in progress (that one would queue a write).
        for (int i = 1; i <= Active; ++i) {
            auto t = root.addTraslado(i, i % 10 == 0 ? 17 : i % 3 == 0 ? 1 : 0, 5.0 * i,
                                      {(i * 53) % Sites + 1, (i * 97) % Sites + 1},
                                      i % 4 == 0 ? QStringLiteral("ADM-A") : QStringLiteral("ADM-P"));
            t->idSitioOrigen = (i * 37) % Sites + 1;
            t->idMedioTransporte = i % 2 + 1;
            t->idTipoTraslado = i % 3 + 1;
            t->observacion = i % 5 == 0 ? QStringLiteral("(*) urgente") : QStringLiteral("Con oxígeno");
            root.addAccesorios(i, {1, 2, 3});
        }
        for (int i = 1; i <= Done; ++i) {
            const qint32 id = 100 + i;
            const bool cancelled = i % 4 == 0;
            auto t = root.addTraslado(id, cancelled ? codes::EstadoCancelado : codes::EstadoFinalizado, -25.0 * i,
                                      {(i * 71) % Sites + 1}, i % 3 == 0 ? QStringLiteral("ADM-A") : QStringLiteral("ADM-P"));
            t->idSitioOrigen = (i * 43) % Sites + 1;
            t->idMedioTransporte = i % 2 + 1;
            t->idTipoTraslado = i % 3 + 1;
            t->fechaModificacion = t->fechaHora.addSeconds(20 * 60);
            if (cancelled) {
                auto o = std::make_shared<TrasladoObservacion>();
                o->idTrasladoObservacion = id;
                o->idTraslado = id;
                o->idTipoObservacion = codes::ObservacionCancelacion;
                o->observacion = QStringLiteral("Paciente no disponible en la habitación");
                root.gdm.getReadBuffer().TrasladosObservaciones.data.push_back(o);
            }
        }
        root.menu.init();
        kit::addQmlModules(engine);
        engine.setInitialProperties({{"ui", QVariant::fromValue<QObject *>(&root.registry)}});
        engine.loadData(qmltest::kBoardScene, QUrl("qrc:/qml/BoardBenchScene.qml"));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        frame();
    }
    // Runs what the rebuild queued for the views, then draws one frame (layouts polish first).
    void frame()
    {
        QCoreApplication::processEvents();
        // What an event loop does between frames: objects given up with deleteLater go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->grabWindow();
    }
    DrawnBoardRoot root;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

std::unique_ptr<BusyBoard> g_board; // made after the application object, gone before it

BusyBoard &board()
{
    if (!g_board)
        g_board = std::make_unique<BusyBoard>();
    return *g_board;
}

const QString Activos = QStringLiteral("Activos");
const QString Realizados = QStringLiteral("Realizados");

// One rebuild of `tab` per iteration: its C++ part or its frame, each timed alone.
template <class Prepare>
void rebuild(benchmark::State &state, const QString &tab, bool timeFrame, Prepare prepare)
{
    BusyBoard &b = board();
    const int cards = tab == Activos ? Active : Done;

    for (auto _ : state) {
        prepare(b);
        b.root.menu._currentTab = tab;
        QElapsedTimer clock;
        clock.start();
        b.root.menu.populateGrid();
        const qint64 cpp = clock.nsecsElapsed();
        clock.restart();
        b.frame();
        const qint64 qml = clock.nsecsElapsed();
        state.SetIterationTime(double(timeFrame ? qml : cpp) / 1e9);
        if (b.root.menu.pnlContent->count() != cards)
            state.SkipWithError("not every transfer got its card");
    }
}

void showTab(BusyBoard &b, const QString &tab)
{
    b.root.menu._currentTab = tab;
    b.root.menu.populateGrid();
    b.frame();
}

void RefreshCpp(benchmark::State &s) { rebuild(s, Activos, false, [](BusyBoard &b) { showTab(b, Activos); }); }
void RefreshQml(benchmark::State &s) { rebuild(s, Activos, true, [](BusyBoard &b) { showTab(b, Activos); }); }

// From the other tab: every card is made anew, and the other tab's go.
void fromRealizados(BusyBoard &b) { showTab(b, Realizados); }
void fromActivos(BusyBoard &b) { showTab(b, Activos); }
void TabSwitchCpp(benchmark::State &s) { rebuild(s, Activos, false, fromRealizados); }
void TabSwitchQml(benchmark::State &s) { rebuild(s, Activos, true, fromRealizados); }
void TabSwitchToRealizadosCpp(benchmark::State &s) { rebuild(s, Realizados, false, fromActivos); }
void TabSwitchToRealizadosQml(benchmark::State &s) { rebuild(s, Realizados, true, fromActivos); }

void FrameWithNothingChanged(benchmark::State &state)
{
    BusyBoard &b = board();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        b.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

BENCHMARK(RefreshCpp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshQml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TabSwitchCpp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TabSwitchQml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TabSwitchToRealizadosCpp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TabSwitchToRealizadosQml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithNothingChanged)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_board.reset();
    return 0;
}
