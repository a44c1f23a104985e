// The execution queue through the real HTTP client and Qt timers against the reference service
// on loopback: what the service received is read back from its request log.

#include "ServiceHarness.h"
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

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace server;
using nlohmann::json;

namespace {

const std::string eventPath = "/UsuariosCamillerosObservaciones";

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

struct LiveQueue : ::testing::Test {
    testsupport::ServiceHarness service;
    QTemporaryDir dir;
    platform::SystemClock clock;
    platform::QtScheduler scheduler;
    platform::CaptureLog log;
    platform::QtHttpClient http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage{dir.path(), keys, log};
    std::unique_ptr<SessionManagement> session;

    LiveQueue()
    {
        service.client().Delete("/admin/requests");
        restartQueue();
    }
    void restartQueue()
    {
        session.reset();
        session = std::make_unique<SessionManagement>(services, storage,
                                                      QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
        session->StartExecutionQueue();
    }
    // A bearer event; its text tells the writes apart in the service's log.
    void addEvent(const QString &evento)
    {
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = QString::fromStdString(eventPath);
        uc->method = QStringLiteral("POST");
        uc->payload = QStringLiteral(R"({"id":0,"idUsuario":1,"fechaHora":"2024-05-06T10:00:00","evento":"%1","observacion":null})")
                          .arg(evento);
        session->AddToExecutionQueue(uc);
    }
    size_t pending() { return session->getSerialization().data.size(); }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 15'000); }
    bool drained() { return waitFor([&] { return pending() == 0; }); }
    // The events the service received, in arrival order, repeats included.
    QStringList received()
    {
        QStringList events;
        for (const auto &r : service.get("/admin/requests")) {
            if (r["path"] != eventPath)
                continue;
            const json body = json::parse(r["body"].get<std::string>(), nullptr, false);
            events << QString::fromStdString(body.value("evento", std::string("?")));
        }
        return events;
    }
    void fault(const std::string &plan) { ASSERT_EQ(service.send("POST", "/admin/faults", plan), 200); }
};

} // namespace

TEST_F(LiveQueue, WritesMadeWhileTheServiceIsDownArriveInOrderOnceItIsUp)
{
    const int port = service.port();
    service.server().stop();
    for (const char *evento : {"E1", "E2", "E3"})
        addEvent(evento);
    ASSERT_TRUE(waitFor([&] { return log.count("EQ EXECUTION ERROR : ") >= 3; }));
    EXPECT_EQ(pending(), 3u);
    ASSERT_EQ(service.server().start(QStringLiteral("127.0.0.1"), port), port);
    ASSERT_TRUE(drained());
    EXPECT_EQ(received(), (QStringList{"E1", "E2", "E3"}));
}

TEST_F(LiveQueue, RefusedWriteIsRepeatedUntilAcceptedAndOnlyThenTheNextGoes)
{
    fault(R"({"status":500,"count":3})");
    addEvent("E1");
    addEvent("E2");
    ASSERT_TRUE(drained());
    EXPECT_EQ(received(), (QStringList{"E1", "E1", "E1", "E1", "E2"}));
    EXPECT_EQ(log.count("EQ EXECUTION ERROR : "), 3);
}

TEST_F(LiveQueue, CutConnectionIsRetried)
{
    // Cut before the service stored anything, and cut after it stored the write (a lost answer).
    for (const char *plan : {R"({"dropCount":1})", R"({"dropAfterCount":1})"}) {
        SCOPED_TRACE(plan);
        service.client().Delete("/admin/requests");
        fault(plan);
        addEvent("E1");
        addEvent("E2");
        ASSERT_TRUE(drained());
        EXPECT_EQ(received(), (QStringList{"E1", "E1", "E2"}));
    }
}

TEST_F(LiveQueue, NothingIsLostWhenTheQueueIsRebuiltMidBurst)
{
    fault(R"({"delayMs":150})");
    const QStringList events{"E1", "E2", "E3", "E4", "E5"};
    for (const QString &evento : events)
        addEvent(evento);
    ASSERT_TRUE(waitFor([&] { return pending() <= 3; }));
    restartQueue(); // the write in flight, if any, has no answer yet
    ASSERT_TRUE(drained());

    const QStringList arrived = received();
    QStringList firstArrivals;
    for (const QString &evento : arrived) {
        ASSERT_TRUE(firstArrivals.isEmpty() || events.indexOf(evento) >= events.indexOf(firstArrivals.back()))
            << "went back in order: " << arrived.join(',').toStdString();
        if (!firstArrivals.contains(evento))
            firstArrivals << evento;
    }
    EXPECT_EQ(firstArrivals, events);
    EXPECT_LE(arrived.size(), events.size() + 1) << "only the write in flight may be repeated";
}
