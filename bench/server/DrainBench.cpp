// Draining 1,000 queued writes through the real HTTP client against the reference service on
// loopback, next to the same client sending the same bodies one after another without a queue
// (the floor the queue can reach) and curl sending them on one kept-alive connection: the cost of
// the queue's order, its pump and its rewrite of the file after every accepted write.

#include "server/SessionManagement.h"
#include "service/Server.h"

#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/QtHttpClient.h"
#include "platform/QtScheduler.h"
#include "platform/Reachability.h"
#include "platform/Services.h"
#include "store/Storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchMain.h"
#include <benchmark/benchmark.h>

using namespace server;

namespace {

// Posts 1,000 small JSON writes per iteration to a local service by three routes:
// SessionManagement's queue, chained QtHttpClient calls and a single curl command. Each benchmark
// starts its own LiveService on a fresh folder and reports the time it measured itself. For the
// queue, the clock's start and the count of accepted writes come from the log lines TimingLog
// sees; for the client, the count comes from its callbacks. Both of these block in an event loop
// until the last write is answered.
constexpr int writes = 1000;
const QString path = QStringLiteral("/UsuariosCamillerosObservaciones");

QString body(int round, int i)
{
    return QStringLiteral(R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:00","evento":"B%1-%2","observacion":null})")
        .arg(round)
        .arg(i);
}

// Drops every line, so the figure is the queue's and not a terminal's, and starts the clock at
// the first send, so the wait for the pump's next tick is not counted.
struct TimingLog final : platform::Log {
    // Matches the start of the queue's own log lines, so rewording them there breaks the timing
    // and the count. The isValid check lets just the first send after an invalidate start the
    // clock.
    void line(const QString &text) override
    {
        if (!timer.isValid() && text.startsWith(QLatin1String("EQ Process ")))
            timer.start();
        else if (text.startsWith(QLatin1String("EQ EXECUTION OK ")))
            ++accepted;
    }
    QElapsedTimer timer;
    int accepted = 0;
};

// The rate is 1,000 writes times the iterations over the measured time, and kInvert turns it into
// seconds per write: 5 iterations in 2 s make 2,500 writes a second, shown as 0.4 ms each.
void countPerWrite(benchmark::State &state)
{
    state.counters["per_write"] =
        benchmark::Counter(double(writes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

// The queue's writes as the bare contract has them: the figure is the drain's, not the login's.
struct LiveService {
    QTemporaryDir dir;
    service::Server server{dir.filePath(QStringLiteral("hospital.db"))};
    // The comma expression sets the open contract before the server starts, then keeps what start
    // returns as the port. Asking for port 0 lets the system choose a free one.
    int port = (server.setOpenContract(true), server.start(QStringLiteral("127.0.0.1"), 0));
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

void BM_DrainQueue(benchmark::State &state)
{
    LiveService live;
    QTemporaryDir dir;
    platform::SystemClock clock;
    platform::QtScheduler scheduler;
    TimingLog log;
    platform::QtHttpClient http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage(dir.path(), keys, log);
    SessionManagement session(services, storage, live.base());
    session.StartExecutionQueue();

    int round = 0;
    for (auto _ : state) {
        QEventLoop loop;
        UpdateComponentRef last;
        for (int i = 0; i < writes; ++i) {
            last = std::make_shared<UpdateComponent>();
            last->call = path;
            last->method = QStringLiteral("POST");
            last->payload = body(round, i);
            session.AddToExecutionQueue(last);
        }
        // Set on the last write alone, after it was queued, so it needs the queue to hold this
        // same object and to send in order.
        last->onOk = [&](const QString &) { loop.quit(); };
        // Reset once the writes are queued and before the loop turns, so that nothing logged while
        // adding them counts towards this round.
        log.timer.invalidate();
        log.accepted = 0;
        loop.exec();
        state.SetIterationTime(double(log.timer.nsecsElapsed()) / 1e9);
        // The last write's success does not prove the others, so the count must be 1,000 and the
        // queue empty. SkipWithError does not leave the loop by itself, hence the break.
        if (log.accepted != writes || !session.getSerialization().data.empty()) {
            state.SkipWithError("the queue did not drain every write");
            break;
        }
        ++round;
    }
    countPerWrite(state);
}

void BM_QtClientSameWrites(benchmark::State &state)
{
    LiveService live;
    platform::QtHttpClient http;
    platform::HttpRequest request;
    request.url = live.base() + path;
    request.method = QStringLiteral("POST");
    request.headerName = QByteArrayLiteral("Content-Type");
    request.headerValue = QByteArrayLiteral("application/json");
    int round = 2000;
    for (auto _ : state) {
        QEventLoop loop;
        int sent = 0;
        int accepted = 0;
        // Each response sends the next write, so one is in flight at a time. sent has already
        // moved on when a response arrives, so it equals 1,000 at the last one. A failed write
        // does not stop the chain but leaves accepted short. The captured locals stay alive
        // because loop.exec returns after the final response.
        std::function<void()> sendNext = [&] {
            request.body = body(round, sent++).toUtf8();
            http.send(request, [&](const platform::HttpResponse &response) {
                accepted += response.failed() ? 0 : 1;
                if (sent == writes)
                    loop.quit();
                else
                    sendNext();
            });
        };
        QElapsedTimer timer;
        timer.start();
        sendNext();
        loop.exec();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (accepted != writes) {
            state.SkipWithError("the service refused a write");
            break;
        }
        ++round;
    }
    countPerWrite(state);
}

void BM_CurlSameWrites(benchmark::State &state)
{
    LiveService live;
    int round = 1000;
    for (auto _ : state) {
        QStringList args;
        for (int i = 0; i < writes; ++i) {
            // curl's --next starts a new request with fresh options, so the header and output are
            // given again each time. One process sends all the writes, which lets it reuse the
            // connection; its start-up is timed too.
            if (i)
                args << QStringLiteral("--next");
            args << QStringLiteral("-s") << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-H")
                 << QStringLiteral("Content-Type: application/json") << QStringLiteral("--data-binary") << body(round, i)
                 << live.base() + path;
        }
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("curl"), args);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ++round;
    }
    countPerWrite(state);
}

} // namespace

// Manual time makes the library use the SetIterationTime figures, which leaves out queueing the
// writes and building curl's arguments.
BENCHMARK(BM_DrainQueue)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtClientSameWrites)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlSameWrites)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
