// The memory a large answer costs while the catalogue chain reads it, through the real HTTP client
// from a service on a free loopback port that makes the answer as it sends it (on a thread of its
// own, a piece at a time, so the answer never sits in this process whole). Each case runs on a
// fresh device: the figure is the resident peak over the resident size before the read (VmHWM
// reset through /proc/self/clear_refs), beside four times the answer's size.

#include "LargeHospital.h"
#include "ListServer.h"
#include "LivePlatform.h"

#include "data/ListCaps.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>

using namespace datatest;

namespace {

using LiveRoot = DataRoot<LivePlatform<>>;

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts measuring: freed memory back to the system, the peak set to what is resident now.
qint64 startMeasuring()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusKiB("VmRSS:");
}

// The service on a thread of its own.
class ServiceThread {
public:
    ServiceThread(qint64 count, std::function<QByteArray(qint64, qint64)> records, bool announceLength)
    {
        m_thread.reset(QThread::create([this, count, records, announceLength] {
            testsupport::ListServer service;
            service.serve("/Sitios?", testsupport::ListServer::array(count, 500, records), announceLength);
            m_url = service.url();
            m_ready = true;
            QEventLoop loop;
            loop.exec();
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
    QString url() const { return m_url; }

private:
    std::unique_ptr<QThread> m_thread;
    QString m_url;
    std::atomic<bool> m_ready{false};
};

QByteArray sites(qint64 first, qint64 n) { return largehospital::joined<Sitio>(first, n); }
QByteArray tinySites(qint64, qint64 n) { return QByteArray("{},").repeated(n).chopped(1); }

void report(benchmark::State &state, qint64 answerBytes, qint64 baselineKiB, qint64 peakKiB, qint64 kept)
{
    const double mb = 1024.0 * 1024.0;
    state.counters["answer_MB"] = double(answerBytes) / mb;
    state.counters["baseline_MB"] = double(baselineKiB) / 1024.0;
    state.counters["peak_over_baseline_MB"] = double(peakKiB - baselineKiB) / 1024.0;
    state.counters["4x_answer_MB"] = 4.0 * double(answerBytes) / mb;
    state.counters["peak_per_answer_byte"] = double(peakKiB - baselineKiB) * 1024.0 / double(answerBytes);
    state.counters["sites_held"] = double(kept);
}

qint64 answerSize(qint64 count, const std::function<QByteArray(qint64, qint64)> &records)
{
    const auto pieces = testsupport::ListServer::array(count, 500, records);
    qint64 size = 0;
    for (qint64 i = 0;; ++i) {
        const qint64 n = pieces(i).size();
        if (n == 0)
            return size;
        size += n;
    }
}

// The catalogue chain of a synchronised device holding no sites, with this sites answer.
void readSites(benchmark::State &state, qint64 count, std::function<QByteArray(qint64, qint64)> records,
               bool announceLength = true)
{
    const qint64 size = answerSize(count, records);
    for (auto _ : state) {
        ServiceThread service(count, records, announceLength);
        QTemporaryDir dir;
        qint64 baseline = 0;
        qint64 peak = 0;
        qint64 kept = 0;
        {
            LiveRoot root(service.url(), service.url(), dir.path());
            store::REGISTRO registro(&root.storage);
            registro.data.Sincronizado = true;
            registro.Save();
            baseline = startMeasuring();
            bool done = false;
            root.gdm.LoadReadData([&] { done = true; });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            peak = statusKiB("VmHWM:");
            kept = qint64(root.buffer().Sitios.data.size());
        }
        report(state, size, baseline, peak, kept);
    }
}

// The same answer as it was read before: a text copy of the body, a byte copy of that, and the
// whole list parsed and merged, with only the client's 64 MiB limit.
void readSitesAsBefore(benchmark::State &state, qint64 count, std::function<QByteArray(qint64, qint64)> records)
{
    const qint64 size = answerSize(count, records);
    for (auto _ : state) {
        ServiceThread service(count, records, true);
        QTemporaryDir dir;
        qint64 baseline = 0;
        qint64 peak = 0;
        qint64 kept = 0;
        {
            LiveRoot root(service.url(), service.url(), dir.path());
            baseline = startMeasuring();
            bool done = false;
            platform::HttpRequest request;
            request.url = service.url() + QStringLiteral("/Sitios?fechaModificacion=2020-01-01T00:00:00.000");
            root.http.send(request, [&](const platform::HttpResponse &response) {
                const QString text = QString::fromUtf8(response.body);
                auto list = records::json::readList<Sitio>(text.toUtf8());
                if (list) {
                    store::SITIOS incoming;
                    incoming.data = std::move(*list);
                    root.sm.updateSitios(incoming);
                }
                done = true;
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            peak = statusKiB("VmHWM:");
            kept = qint64(root.buffer().Sitios.data.size());
        }
        report(state, size, baseline, peak, kept);
    }
}

const qint64 fiftyMB = (qint64(50) << 20) / 285; // sites of a large hospital's form

void BM_SitesFourTimesALargeHospital(benchmark::State &state) { readSites(state, data::listCap<Sitio>().records, sites); }
void BM_SitesLargeHospital(benchmark::State &state) { readSites(state, data::LargeHospital<Sitio>::records, sites); }
void BM_Sites50MBRefused(benchmark::State &state) { readSites(state, fiftyMB, sites); }
void BM_Sites50MBUnannouncedRefused(benchmark::State &state) { readSites(state, fiftyMB, sites, false); }
void BM_TinySitesAtTheCap(benchmark::State &state) { readSites(state, data::listCap<Sitio>().records, tinySites); }
void BM_TinySitesPastTheCap(benchmark::State &state) { readSites(state, 10 * data::listCap<Sitio>().records, tinySites); }
void BM_Sites50MBReadAsBefore(benchmark::State &state) { readSitesAsBefore(state, fiftyMB, sites); }

BENCHMARK(BM_SitesLargeHospital)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SitesFourTimesALargeHospital)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sites50MBRefused)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sites50MBUnannouncedRefused)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinySitesAtTheCap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinySitesPastTheCap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sites50MBReadAsBefore)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
