// While the service fails, the head write is retried every 0.2 s for 5 s, then ever more slowly up
// to every 10 s (spread ±20%); a success, a change of network or the bearer's next change bring
// the short wait back. Two hundred phones against a service down for a minute.

#include "QueueRig.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

using namespace server;
using namespace server::testing;
using namespace std::chrono_literals;

namespace {

// The times (ms on the scheduler) of each attempt while the service answers 503, for `span` ms.
std::vector<qint64> failingFor(Queue &q, qint64 span)
{
    std::vector<qint64> at;
    const qint64 end = q.scheduler.nowMs() + span;
    // Answers at most one attempt per step of 10 ms, so an attempt may be noted up to 10 ms after
    // it went out. The tests that use these times allow for that.
    while (q.scheduler.nowMs() < end) {
        if (q.http.pendingCount() > 0) {
            at.push_back(q.scheduler.nowMs());
            q.http.replyStatus(503);
        }
        q.scheduler.advance(10ms);
    }
    return at;
}

} // namespace

TEST(RetryBackoff, TheWaitGrowsAfterFiveSecondsOfFailuresUpToTenSeconds)
{
    Queue q;
    // A fixed seed gives the same spread of waits on every run.
    q.session->seedRetryJitter(7);
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    const std::vector<qint64> at = failingFor(q, 90'000);
    std::vector<qint64> gaps;
    // gaps[i] is the wait after attempt i, so it belongs to the time at[i] at which that attempt
    // failed.
    for (size_t i = 1; i < at.size(); ++i)
        gaps.push_back(at[i] - at[i - 1]);
    size_t i = 0;
    // An attempt made less than 5 s after the first is followed by the short wait. At 200 ms each,
    // attempts 0 to 24 fall at 0 to 4,800 ms and the loop ends at 25; the check below grants one
    // less for drift.
    for (; i < gaps.size() && at[i] - at[0] < 5'000; ++i)
        EXPECT_NEAR(gaps[i], 200, 10) << "attempt " << i;
    EXPECT_GE(i, 24u);
    // The nominal waits run 400, 800, 1,600, 3,200 and 6,400 ms, then 10,000, because 12,800 is
    // capped. With the 20% spread and the 10 ms step, the first may measure 310 to 490 ms.
    qint64 expected = 400;
    for (; i < gaps.size(); ++i, expected = std::min<qint64>(expected * 2, 10'000)) {
        EXPECT_GE(gaps[i], expected * 8 / 10 - 10) << "attempt " << i;
        EXPECT_LE(gaps[i], expected * 12 / 10 + 10) << "attempt " << i;
    }
    // Reached only after five of the longer gaps were checked, so the loop cannot pass by having
    // had too few of them.
    EXPECT_EQ(expected, 10'000) << "it reached the longest wait";
    // About 25 short waits, five growing ones and a handful near 10 s fit into 90 s. A flat 0.2 s
    // retry would make around 450 attempts.
    EXPECT_LT(at.size(), 45u);
}

// Each trigger is pulled while the queue sits in one of its long waits. The success needs a
// separate part, since it can only come as the answer to an attempt.
TEST(RetryBackoff, SuccessNetworkOrTheBearerBringTheShortWaitBack)
{
    // Switching the reachability to false is enough: what counts is that it changed, not the value
    // it takes.
    const struct {
        const char *what;
        std::function<void(Queue &)> act;
    } cases[] = {
        {"the network changes", [](Queue &q) { q.network.set(false); }},
        {"the bearer makes a change", [](Queue &q) { q.add("/Mensajes", "{}", "POST"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Queue q;
        q.session->StartExecutionQueue();
        q.add("/Traslados/1");
        failingFor(q, 30'000); // far into the long waits
        // With no request out, the next one seen must come from the act below and not from the old
        // wait.
        ASSERT_EQ(q.http.pendingCount(), 0);
        const qint64 before = q.scheduler.nowMs();
        c.act(q);
        while (q.http.pendingCount() == 0)
            q.scheduler.advance(10ms);
        // A wait left as it was could last up to 12 s, far over this limit.
        EXPECT_LE(q.scheduler.nowMs() - before, 200);
    }

    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.add("/Traslados/2");
    failingFor(q, 30'000);
    // Lets the current long wait run out, as the success has to answer a real attempt.
    while (q.http.pendingCount() == 0)
        q.scheduler.advance(10ms);
    q.http.reply(ok());
    const std::vector<qint64> at = failingFor(q, 2'000);
    // In 2 s, attempts 200 ms apart make ten, and one may be lost to the steps. Long waits carried
    // over to the second write would leave no room for more than one or two.
    ASSERT_GE(at.size(), 9u) << "the next write starts again at 0.2 s";
}

namespace {

// The service of many phones: every request is answered 20 ms later, 503 until `recovery`, then
// accepted; what each phone's writes delivered, in the order the service took them.
struct OutageService final : platform::HttpClient {
    platform::ManualScheduler &scheduler;
    qint64 recovery;
    std::vector<qint64> requestTimes;
    std::map<QString, QStringList> delivered; // by phone
    // Moved only by accepted requests, so at the end it holds the time of the last write
    // delivered.
    qint64 lastDelivery = 0;

    OutageService(platform::ManualScheduler &s, qint64 recoveryMs) : scheduler(s), recovery(recoveryMs) {}
    void send(const platform::HttpRequest &request, Done done) override
    {
        requestTimes.push_back(scheduler.nowMs());
        // The status is decided when the answer leaves: a request made at 59,990 ms is answered at
        // 60,010 and accepted. The request and the callback are copied because send() has returned
        // by then.
        scheduler.once(20ms, [this, request, done] {
            const bool up = scheduler.nowMs() >= recovery;
            if (up) {
                const QString phone = request.url.section(u'/', 2, 2);
                delivered[phone] << QString::fromUtf8(request.body);
                lastDelivery = scheduler.nowMs();
            }
            done(platform::FakeHttpClient::response(up ? 200 : 503, up ? "{}" : "", request.url));
        });
    }
};

} // namespace

// Runs 200 independent queues on one scheduler against one service, then checks the load during
// the outage, the time to recover and what was delivered.
TEST(RetryBackoff, TwoHundredPhonesAgainstAServiceDownForAMinute)
{
    constexpr int phones = 200;
    constexpr int writesEach = 3;
    constexpr qint64 outage = 60'000;
    QTemporaryDir dir;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{&clock};
    platform::CaptureLog log(nullptr, 1'000);
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    OutageService service(scheduler, outage);
    platform::Services services{clock, scheduler, log, service, network, keys, closer};

    // Declared before the queues, so the queues are destroyed first and do not outlive the storage
    // they were given.
    std::vector<std::unique_ptr<store::Storage>> storages;
    std::vector<std::unique_ptr<SessionManagement>> queues;
    std::map<QString, QStringList> queued;
    for (int p = 0; p < phones; ++p) {
        const QString phone = QStringLiteral("phone%1").arg(p);
        storages.push_back(std::make_unique<store::Storage>(dir.path() + u'/' + phone, keys, log));
        queues.push_back(std::make_unique<SessionManagement>(services, *storages.back(), QStringLiteral("http://%1/sp").arg(phone)));
        // Another seed for each phone pulls their retries apart; with one seed for all of them,
        // they would knock at the same moments.
        queues.back()->seedRetryJitter(quint32(p));
        queues.back()->StartExecutionQueue();
        // Three writes of one transfer, with idEstado 3, 4 and 5, so that a change of order shows
        // in the payloads.
        for (int w = 0; w < writesEach; ++w) {
            auto uc = std::make_shared<UpdateComponent>();
            uc->call = QStringLiteral("/Traslados/%1").arg(p);
            uc->method = QStringLiteral("PUT");
            uc->payload = QStringLiteral("{\"idTraslado\":%1,\"idEstado\":%2}").arg(p).arg(3 + w);
            queued[phone] << uc->payload;
            queues.back()->AddToExecutionQueue(uc);
        }
    }
    // Carries all the phones through the outage and 30 s beyond it, more than the longest wait, so
    // that the deliveries are over when the figures are taken.
    scheduler.advance(std::chrono::milliseconds(outage + 30'000));

    std::vector<int> perSecond(outage / 1'000, 0);
    qint64 inOutage = 0;
    // Requests after the outage are left out, which also keeps the index in range: 59,999 ms falls
    // into the last of the 60 slots.
    for (qint64 t : service.requestTimes)
        if (t < outage) {
            ++inOutage;
            ++perSecond[size_t(t / 1'000)];
        }
    const double average = double(inOutage) / (outage / 1'000.0);
    // Skips seconds 0 to 6, which hold the 5 s of short retries and the first longer waits, where
    // the load is high by design.
    const int steadyPeak = *std::max_element(perSecond.begin() + 7, perSecond.end());
    const double recoverySeconds = double(service.lastDelivery - outage) / 1'000.0;
    std::cout << "retry storm, " << phones << " phones, 503 for " << outage / 1'000 << " s: " << average
              << " requests/s on average (a flat 0.2 s retry: " << phones * 1'000 / 220 << "), first second "
              << perSecond.front() << ", at most " << steadyPeak << "/s from the 7th second on; every write delivered "
              << recoverySeconds << " s after the recovery\n";

    // An average of 200 means one request per phone per second. A flat retry would come to 909, as
    // each round takes the 200 ms wait plus 20 ms for the answer.
    EXPECT_LT(average, 200.0);
    EXPECT_LT(steadyPeak, 200);
    // A phone may have begun a wait of up to 12 s just before the recovery; its three writes then
    // need 20 ms each.
    EXPECT_LE(recoverySeconds, 15.0);
    EXPECT_EQ(service.delivered, queued) << "every write, once, in its phone's order";
}
