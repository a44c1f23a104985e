// One step change on the real step screen, drawn offscreen at 360x640: the patient read as they
// leave a destination (the confirmation, with its state write queued durably: a file flushed to
// disk), then "next" and the following destination (the four step panels filled again). Each part
// ends with its frame drawn. The target is well under the 16.7 ms of one 60 Hz frame; the flush
// is the disk's share and is printed apart. The queue file lives under TMPDIR: TMPDIR=/dev/shm
// leaves the disk out.

#include "BoardScene.h"
#include "StepsTestSupport.h"
#include "ui/kit/QmlModules.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "BenchMain.h"
#include <benchmark/benchmark.h>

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
        traslado = root.add({.destinos = {RayosX, Laboratorio, Tomografia}, .estado = 14, .actual = RayosX});
        root.menu._trasladoEnCurso = traslado;
    }

    // Draws the frame that shows what changed, at once: the window's polish, sync and render, the
    // whole scene (a frame on screen redraws only what changed, so this is the most it costs).
    // Waiting for the platform's next frame would add its idle wait, not work.
    void drawFrame()
    {
        QCoreApplication::sendPostedEvents();
        window->grabWindow();
    }

    // The patient in the first destination, about to come out.
    void atPatientOut()
    {
        traslado->idEstado = 14;
        traslado->idSitioActual = RayosX;
        root.menu._trasladoEnCurso = traslado;
        root.pasos.init(false);
        root.clearWrites();
        drawFrame();
    }

    StepsRoot root;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    Ref<Traslado> traslado;
};

void StepChange(benchmark::State &state)
{
    static Screen screen;
    if (!screen.window) {
        state.SkipWithError("the step screen did not load");
        return;
    }
    double confirmationMs = 0, nextMs = 0, cppMs = 0, readMs = 0;
    for (auto _ : state) {
        screen.atPatientOut();
        QElapsedTimer clock;
        clock.start();
        screen.root.pasos.checks().onPacienteDestinoOutOk(QStringLiteral("ADM-1"));
        const qint64 read = clock.nsecsElapsed();
        screen.drawFrame();
        const qint64 confirmed = clock.nsecsElapsed();
        screen.root.pasos.sequencer().btnProximoClick();
        const qint64 nextCpp = clock.nsecsElapsed() - confirmed;
        screen.drawFrame();
        const qint64 drawn = clock.nsecsElapsed();
        if (screen.root.step() != u"Destino" || !screen.root.pasos.panels().pnlPaso()->shownInTree()) {
            state.SkipWithError("the next step is not the following destination");
            return;
        }
        state.SetIterationTime(double(drawn) / 1e9);
        confirmationMs += confirmed / 1e6;
        nextMs += (drawn - confirmed) / 1e6;
        cppMs += (read + nextCpp) / 1e6;
        readMs += read / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["confirmation_drawn_ms"] = confirmationMs / n;
    state.counters["next_step_drawn_ms"] = nextMs / n;
    state.counters["cpp_ms"] = cppMs / n;
    state.counters["read_with_flush_ms"] = readMs / n;
    state.counters["frame_share"] = (confirmationMs + nextMs) / n / 16.7;
}
BENCHMARK(StepChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchsupport::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
