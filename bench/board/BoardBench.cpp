// A board refresh for a busy bearer: 100, 500 and 1,000 active transfers over a catalogue of
// 10,000 sites, from the rebuild (the tap on the tab shown) to the frame drawn, against the
// 16.7 ms of one 60 Hz frame. The C++ part (populateGrid: lookups, kinds, the element trees of the
// cards) and the QML part (the next frame: the views take the new cards, lay them out and draw)
// are timed apart and together, for the refresh (the same transfers rebuilt, as every refresh
// cycle does), for a refresh in which one transfer changed, and for the tab switch both ways, into
// "Activos" from a day's 20 completed and cancelled cards and back into them, every card made
// new. A frame with nothing changed, on the same board, is the floor; each figure also comes per
// card.
//
//     QT_QPA_PLATFORM=offscreen board_bench  (or under xvfb-run for the GL renderer)

#include "BoardScene.h"
#include "BoardTestSupport.h"
#include "LoadAverage.h"
#include "records/Codes.h"
#include "ui/board/BoardTabs.h"
#include "ui/kit/QmlModules.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace boardtest;

namespace {

constexpr int Sites = 10'000;
constexpr int Done = 20; // a day's work: completed ones, every fourth cancelled

struct BusyBoard {
    explicit BusyBoard(int active) : active(active)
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
        for (int i = 1; i <= active; ++i) {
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
            const qint32 id = 100'000 + i;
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
    int active;
    DrawnBoardRoot root;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

std::unique_ptr<BusyBoard> g_board; // made after the application object, gone before it

// The board of `active` transfers; the one of another size goes first.
BusyBoard &board(int active)
{
    if (!g_board || g_board->active != active) {
        g_board.reset();
        g_board = std::make_unique<BusyBoard>(active);
    }
    return *g_board;
}

const QString Activos = QStringLiteral("Activos");
const QString Realizados = QStringLiteral("Realizados");

enum class Part { Cpp, Frame, Both };

// The bearer's tap on a tab: on the tab shown, its refresh (populateGrid); else the switch.
void tapTab(BusyBoard &b, const QString &tab)
{
    if (tab == Activos)
        b.root.menu.tabs().activos();
    else
        b.root.menu.tabs().realizados();
}

void showTab(BusyBoard &b, const QString &tab)
{
    tapTab(b, tab);
    b.frame();
}

// One rebuild of `tab` per iteration, after `prepare`: its C++ part, its frame, or both.
template <class Prepare>
void rebuild(benchmark::State &state, const QString &tab, Part part, Prepare prepare)
{
    BusyBoard &b = board(int(state.range(0)));
    const int cards = tab == Activos ? b.active : Done;

    double total = 0;
    for (auto _ : state) {
        prepare(b);
        QElapsedTimer clock;
        clock.start();
        tapTab(b, tab);
        const qint64 cpp = clock.nsecsElapsed();
        clock.restart();
        b.frame();
        const qint64 qml = clock.nsecsElapsed();
        const double seconds = double(part == Part::Cpp ? cpp : part == Part::Frame ? qml : cpp + qml) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (b.root.menu.cards().list().count() != cards)
            state.SkipWithError("not every transfer got its card");
    }
    if (state.iterations() > 0)
        state.counters["per_card_us"] = 1e6 * total / double(state.iterations()) / cards;
}

void sameTab(BusyBoard &b) { showTab(b, Activos); }
// A refresh that brought one transfer changed: its card alone is new.
void oneChanged(BusyBoard &b)
{
    showTab(b, Activos);
    auto t = b.root.gdm.getTrasladoById(b.active / 2);
    static int round = 0;
    t->observacion = QStringLiteral("Con oxígeno, vuelta %1").arg(++round);
}
void fromRealizados(BusyBoard &b) { showTab(b, Realizados); }
void fromActivos(BusyBoard &b) { showTab(b, Activos); }

void Refresh(benchmark::State &s) { rebuild(s, Activos, Part::Both, sameTab); }
void RefreshCpp(benchmark::State &s) { rebuild(s, Activos, Part::Cpp, sameTab); }
void RefreshFrame(benchmark::State &s) { rebuild(s, Activos, Part::Frame, sameTab); }
void RefreshOneChanged(benchmark::State &s) { rebuild(s, Activos, Part::Both, oneChanged); }
// From the other tab: every card is made anew, and the other tab's go.
void TabSwitchCpp(benchmark::State &s) { rebuild(s, Activos, Part::Cpp, fromRealizados); }
void TabSwitchFrame(benchmark::State &s) { rebuild(s, Activos, Part::Frame, fromRealizados); }
void TabSwitchToRealizadosCpp(benchmark::State &s) { rebuild(s, Realizados, Part::Cpp, fromActivos); }
void TabSwitchToRealizadosFrame(benchmark::State &s) { rebuild(s, Realizados, Part::Frame, fromActivos); }

// The floor: the same board, a frame with nothing changed.
void FrameWithNothingChanged(benchmark::State &state)
{
    BusyBoard &b = board(int(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        b.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// Sizes outermost, so each board is made once and its floor runs beside its figures.
void registerAll()
{
    const std::pair<const char *, void (*)(benchmark::State &)> cases[] = {
        {"FrameWithNothingChanged", FrameWithNothingChanged},
        {"Refresh", Refresh},
        {"RefreshCpp", RefreshCpp},
        {"RefreshFrame", RefreshFrame},
        {"RefreshOneChanged", RefreshOneChanged},
        {"TabSwitchCpp", TabSwitchCpp},
        {"TabSwitchFrame", TabSwitchFrame},
        {"TabSwitchToRealizadosCpp", TabSwitchToRealizadosCpp},
        {"TabSwitchToRealizadosFrame", TabSwitchToRealizadosFrame},
    };
    for (int active : {100, 500, 1000})
        for (const auto &[name, run] : cases)
            benchmark::RegisterBenchmark(name, run)->Arg(active)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    registerAll();
    const QString loadBefore = benchsupport::loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("load average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    benchmark::Shutdown();
    g_board.reset();
    return 0;
}
