// One step change on the real step screen at 360x640: the patient read as they leave a
// destination (the confirmation, with its state write queued durably: a file flushed to disk),
// then "next" and the following destination (the four step panels filled again). Each part ends
// when the render loop has swapped the frame that shows it, as on the phone's screen: polish,
// sync, render and swap, the platform's scheduling of the frame included. The target is well
// under the 16.7 ms of one 60 Hz frame. Reading the whole window back (what a screenshot costs,
// 30-50 ms under Xvfb with Mesa) is no part of it and is printed apart, as is the flush, the
// disk's share. The queue file lives under TMPDIR: TMPDIR=/dev/shm leaves the disk out.
//
//     steps_bench [Google Benchmark options]     (offscreen; QT_QPA_PLATFORM=xcb under Xvfb)

#include "BoardScene.h"
#include "StepsTestSupport.h"
#include "ui/kit/QmlModules.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include "BenchMain.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

using namespace stepstest;

namespace {

struct Screen {
    Screen()
    {
        root.menu.init();
        kit::addQmlModules(engine);
        engine.setInitialProperties({{"ui", QVariant::fromValue<QObject *>(&root.registry)}});
        engine.loadData(qmltest::kBoardScene, QUrl(QStringLiteral("qrc:/qml/StepBenchScene.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window && !QTest::qWaitForWindowExposed(window))
            window = nullptr;
        traslado = root.add({.destinos = {RayosX, Laboratorio, Tomografia}, .estado = 14, .actual = RayosX});
        root.menu.setTrasladoEnCurso(traslado);
    }

    struct Frame {
        qint64 begun = -1;   // the loop began the frame: animations advanced, polish next
        qint64 swapped = -1; // -1 when no frame came within a second
    };

    // Asks for a frame and waits until the render loop has swapped it: the first frame whose
    // sync began after the change, so a frame already on its way cannot stand in for it. The
    // moments are on `clock`, the swap's taken on the render thread where there is one.
    Frame drawFrame(const QElapsedTimer &clock)
    {
        std::atomic<bool> synced{false};
        std::atomic<qint64> begunAt{-1}, swappedAt{-1};
        QEventLoop loop;
        const auto begin = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
            if (begunAt < 0)
                begunAt = clock.nsecsElapsed();
        }, Qt::DirectConnection);
        const auto sync = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                                           [&] { synced = true; }, Qt::DirectConnection);
        const auto swap = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            if (synced && swappedAt < 0) {
                swappedAt = clock.nsecsElapsed();
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            }
        }, Qt::DirectConnection);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        window->update();
        loop.exec();
        QObject::disconnect(begin);
        QObject::disconnect(sync);
        QObject::disconnect(swap);
        return {begunAt, swappedAt};
    }

    // What a screenshot of the same screen costs: the whole window drawn and read back.
    double readBackMs()
    {
        QElapsedTimer clock;
        clock.start();
        window->grabWindow();
        return double(clock.nsecsElapsed()) / 1e6;
    }

    // The patient in the first destination, about to come out.
    void atPatientOut()
    {
        traslado->idEstado = 14;
        traslado->idSitioActual = RayosX;
        root.menu.setTrasladoEnCurso(traslado);
        root.pasos.init(false);
        root.clearWrites();
        QElapsedTimer clock;
        clock.start();
        drawFrame(clock);
    }

    StepsRoot root;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    Ref<Traslado> traslado;
};

std::unique_ptr<Screen> screen; // made and ended while the application runs

void StepChange(benchmark::State &state)
{
    if (!screen->window) {
        state.SkipWithError("the step screen did not load");
        return;
    }
    double confirmationMs = 0, nextMs = 0, cppMs = 0, readMs = 0, waitMs = 0, readBack = 0;
    for (auto _ : state) {
        screen->atPatientOut();
        QElapsedTimer clock;
        clock.start();
        screen->root.pasos.checks().onPacienteDestinoOutOk(QStringLiteral("ADM-1"));
        const qint64 read = clock.nsecsElapsed();
        const Screen::Frame first = screen->drawFrame(clock);
        const qint64 confirmed = first.swapped;
        const qint64 tapped = clock.nsecsElapsed();
        screen->root.pasos.sequencer().btnProximoClick();
        const qint64 asked = clock.nsecsElapsed();
        const qint64 nextCpp = asked - tapped;
        const Screen::Frame second = screen->drawFrame(clock);
        const qint64 drawn = second.swapped;
        if (confirmed < 0 || drawn < 0 || first.begun < 0 || second.begun < 0) {
            state.SkipWithError("no frame was drawn within a second");
            return;
        }
        if (screen->root.step() != u"Destino" || !screen->root.pasos.panels().pnlPaso()->shownInTree()) {
            state.SkipWithError("the next step is not the following destination");
            return;
        }
        const double parts = double(confirmed + (drawn - tapped)) / 1e6;
        state.SetIterationTime(parts / 1e3);
        confirmationMs += confirmed / 1e6;
        nextMs += (drawn - tapped) / 1e6;
        cppMs += (read + nextCpp) / 1e6;
        readMs += read / 1e6;
        waitMs += double((first.begun - read) + (second.begun - asked)) / 2e6;
        readBack += screen->readBackMs();
    }
    const double n = double(state.iterations());
    state.counters["confirmation_drawn_ms"] = confirmationMs / n;
    state.counters["next_step_drawn_ms"] = nextMs / n;
    state.counters["cpp_ms"] = cppMs / n;
    state.counters["read_with_flush_ms"] = readMs / n;
    state.counters["frame_share"] = (confirmationMs + nextMs) / n / 16.7;
    // Of each part, the wait for the platform to begin the frame (its vsync or update timer).
    state.counters["of_it_frame_wait_ms"] = waitMs / n;
    state.counters["apart_readback_ms"] = readBack / n;
}
BENCHMARK(StepChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    screen = std::make_unique<Screen>();
    benchsupport::runBenchmarks();
    screen.reset();
    benchmark::Shutdown();
    return 0;
}
