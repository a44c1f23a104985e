// How late a bearer's status change reaches the service while reads trickle: the service, on a
// thread of its own on a free loopback port, answers every read a byte every 0.5 s and takes
// writes at once. Forty status changes, one every 0.5 s, go through the execution queue over the
// real HTTP clients; each one's delay is from its queueing to its arrival at the service. Side by
// side in one run: the same writes with no reads (the floor); beside the board's refresh as it
// runs (a cycle waits for the last one's reads, reads give up after 20 s, the queue has its own
// connections); beside ten reads always trickling; and beside the refresh as it ran before (a
// cycle every 2 s whatever was in flight, reads allowed 90 s, one client for reads and writes).

#include "TrickleServer.h"
#include "server/DataManagement.h"
#include "server/SessionManagement.h"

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
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "BenchMain.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

using namespace server;
using namespace std::chrono_literals;
using Clock = testsupport::TrickleServer::Clock;

namespace {

constexpr int statusChanges = 40;
constexpr auto between = 500ms;
constexpr auto lateLimit = 30s; // a change not there by then counts as this late

struct QuietLog final : platform::Log {
    void line(const QString &) override {}
};

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

class ServiceThread {
public:
    ServiceThread()
    {
        m_thread.reset(QThread::create([this] {
            testsupport::TrickleServer service(500ms);
            m_service = &service;
            m_ready = true;
            QEventLoop loop;
            loop.exec();
            m_service = nullptr;
        }));
        m_thread->start();
        while (!m_ready)
            QThread::yieldCurrentThread();
    }
    ~ServiceThread()
    {
        m_thread->quit();
        m_thread->wait();
    }
    testsupport::TrickleServer &service() { return *m_service; }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<testsupport::TrickleServer *> m_service{nullptr};
    std::atomic<bool> m_ready{false};
};

enum class Reads { None, Refresh, TenAlways, RefreshAsBefore };

struct Run {
    std::vector<double> delaysMs;
    int arrived = 0;
    int readsSeen = 0;
};

Run statusChangesBeside(Reads reads)
{
    ServiceThread thread;
    testsupport::TrickleServer &service = thread.service();
    const bool before = reads == Reads::RefreshAsBefore;

    QTemporaryDir dir;
    platform::SystemClock clock;
    platform::QtScheduler scheduler;
    QuietLog log;
    platform::QtHttpClient readClient;
    platform::QtHttpClient writeClient;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, readClient, network, keys, closer};
    if (!before)
        services.writeHttp = &writeClient;
    store::Storage storage(dir.path(), keys, log);
    DataManagement data(services, service.url());
    if (before)
        data.setRequestTimeout(90s);
    SessionManagement queue(services, storage, service.url());
    queue.StartExecutionQueue();

    // The refresh's reads: a probe, then the messages and the first read of the transfer chain.
    const auto cycle = [&] {
        if (!before && data.readsInFlight() > 0)
            return;
        data.GetData(QStringLiteral("/checkConnection"), [&](const QString &) {
            data.GetData(QStringLiteral("/Mensajes?idUsuario=1"));
            data.GetData(QStringLiteral("/Pacientes?idUsuario=1"));
        });
    };
    std::function<void()> keepTen = [&] {
        while (data.readsInFlight() < 10)
            data.GetData(QStringLiteral("/Traslados?idUsuario=1"), {}, [&](const QString &) { keepTen(); });
    };
    QTimer refresh;
    if (reads == Reads::Refresh || reads == Reads::RefreshAsBefore) {
        QObject::connect(&refresh, &QTimer::timeout, cycle);
        cycle();
        refresh.start(2s);
    } else if (reads == Reads::TenAlways) {
        keepTen();
    }

    std::vector<Clock::time_point> queued;
    QEventLoop loop;
    QTimer writes;
    QObject::connect(&writes, &QTimer::timeout, [&] {
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = QStringLiteral("/UsuariosCamilleros/%1").arg(queued.size() + 1);
        uc->method = QStringLiteral("PUT");
        uc->payload = QStringLiteral(R"({"idUsuario":1,"activo":false})");
        queued.push_back(Clock::now());
        queue.AddToExecutionQueue(uc);
        if (int(queued.size()) == statusChanges)
            writes.stop();
    });
    // Reads settle in first (the refresh has filled what it fills) before the first change.
    QTimer::singleShot(reads == Reads::None ? 0ms : 3s, [&] { writes.start(between); });
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool allQueued = int(queued.size()) == statusChanges;
        if ((allQueued && int(service.writes().size()) == statusChanges)
            || (allQueued && Clock::now() - queued.back() > lateLimit))
            loop.quit();
    });
    check.start(50ms);
    loop.exec();

    Run run;
    const auto arrivals = service.writes();
    run.arrived = int(arrivals.size());
    run.readsSeen = service.readsSeen();
    for (size_t i = 0; i < queued.size(); ++i) {
        const QByteArray path = "/UsuariosCamilleros/" + QByteArray::number(qulonglong(i + 1));
        const auto found = std::find_if(arrivals.begin(), arrivals.end(), [&](const auto &a) { return a.path == path; });
        const auto at = found != arrivals.end() ? found->at : queued[i] + lateLimit;
        run.delaysMs.push_back(std::chrono::duration<double, std::milli>(at - queued[i]).count());
    }
    return run;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

void statusChange(benchmark::State &state, Reads reads)
{
    for (auto _ : state) {
        const Run run = statusChangesBeside(reads);
        state.counters["p50_ms"] = percentile(run.delaysMs, 0.50);
        state.counters["p95_ms"] = percentile(run.delaysMs, 0.95);
        state.counters["max_ms"] = percentile(run.delaysMs, 1.0);
        state.counters["arrived"] = run.arrived;
        state.counters["reads_sent"] = run.readsSeen;
    }
}

void BM_StatusChangeAlone(benchmark::State &state) { statusChange(state, Reads::None); }
void BM_StatusChangeBesideTricklingRefresh(benchmark::State &state) { statusChange(state, Reads::Refresh); }
void BM_StatusChangeBesideTenTricklingReads(benchmark::State &state) { statusChange(state, Reads::TenAlways); }
void BM_StatusChangeBesideTricklingRefreshAsBefore(benchmark::State &state) { statusChange(state, Reads::RefreshAsBefore); }

BENCHMARK(BM_StatusChangeAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StatusChangeBesideTricklingRefresh)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StatusChangeBesideTenTricklingReads)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StatusChangeBesideTricklingRefreshAsBefore)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
