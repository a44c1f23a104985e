// The execution queue through the real HTTP client and Qt timers against the reference service
// on loopback: what the service received is read back from its request log.

#include "ServiceHarness.h"
#include "TestCertificate.h"
#include "server/DeviceSession.h"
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

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace server;
using nlohmann::json;

namespace {

// Used both to send the events and to pick them out of the service's log, so the two cannot drift
// apart.
const std::string eventPath = "/UsuariosCamillerosObservaciones";

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

struct LiveQueue : ::testing::Test {
    // Delivery as the bare contract has it; a device token's part is the device session's.
    testsupport::ServiceHarness service{true};
    // The fixture relies on declaration order: each member is built from those above it, and the
    // session, being last, is destroyed first, while storage, clients and timers still exist.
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

    // The request log is emptied before the queue starts, so received() counts from the first
    // write of the test.
    LiveQueue()
    {
        service.client().Delete("/admin/requests");
        restartQueue();
    }
    // Port 0 stands for the harness's own service; another port lets a test put something else in
    // front of the queue.
    void restartQueue(int port = 0) { restartQueueOn(QStringLiteral("http://127.0.0.1:%1").arg(port ? port : service.port())); }
    void restartQueueOn(const QString &baseUrl)
    {
        // The old queue must be gone before a new one opens the same storage. Writes still waiting
        // pass from one to the other through that storage.
        session.reset();
        session = std::make_unique<SessionManagement>(services, storage, baseUrl);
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
    // A write counts as pending until it is accepted or set aside as refused.
    size_t pending() { return session->getSerialization().data.size(); }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 15'000); }
    // True means that nothing is waiting any more, not that everything was accepted: a refused
    // write that was set aside also leaves the queue.
    bool drained() { return waitFor([&] { return pending() == 0; }); }
    // The events the service received, in arrival order, repeats included.
    QStringList received()
    {
        QStringList events;
        for (const auto &r : service.get("/admin/requests")) {
            if (r["path"] != eventPath)
                continue;
            // Parsed with exceptions turned off, so text that is not JSON does not throw at this
            // point.
            const json body = json::parse(r["body"].get<std::string>(), nullptr, false);
            // An event without its text shows up as "?", so it still breaks the comparison of the
            // lists instead of passing unnoticed.
            events << QString::fromStdString(body.value("evento", std::string("?")));
        }
        return events;
    }
    void fault(const std::string &plan) { ASSERT_EQ(service.send("POST", "/admin/faults", plan), 200); }
};

} // namespace

TEST_F(LiveQueue, WritesMadeWhileTheServiceIsDownArriveInOrderOnceItIsUp)
{
    // Read before the stop, because the service must come back on this very port: the queue's base
    // address was set when it was built.
    const int port = service.port();
    service.server().stop();
    for (const char *evento : {"E1", "E2", "E3"})
        addEvent(evento);
    // Three failed attempts, not one per write: the queue repeats the first write until it goes,
    // so all three may belong to E1.
    ASSERT_TRUE(waitFor([&] { return log.count("EQ EXECUTION ERROR : ") >= 3; }));
    // A connection that cannot be made never costs a write: all three are still queued after the
    // failures.
    EXPECT_EQ(pending(), 3u);
    ASSERT_EQ(service.server().start(QStringLiteral("127.0.0.1"), port), port);
    ASSERT_TRUE(drained());
    // Each event appears once, since the attempts made while the service was down never reached
    // it.
    EXPECT_EQ(received(), (QStringList{"E1", "E2", "E3"}));
}

TEST_F(LiveQueue, RefusedWriteIsRepeatedUntilAcceptedAndOnlyThenTheNextGoes)
{
    // Three refusals and then normal service: E1 is sent four times (three times 500, once
    // accepted) and E2 once, five requests in all.
    fault(R"({"status":500,"count":3})");
    addEvent("E1");
    addEvent("E2");
    ASSERT_TRUE(drained());
    EXPECT_EQ(received(), (QStringList{"E1", "E1", "E1", "E1", "E2"}));
    // E2 adds no error of its own, which shows that it was not tried while E1 was still failing.
    EXPECT_EQ(log.count("EQ EXECUTION ERROR : "), 3);
}

TEST_F(LiveQueue, CutConnectionIsRetried)
{
    // Cut before the service stored anything, and cut after it stored the write (a lost answer).
    for (const char *plan : {R"({"dropCount":1})", R"({"dropAfterCount":1})"}) {
        SCOPED_TRACE(plan);
        // Without this the second round would also count the three requests of the first.
        service.client().Delete("/admin/requests");
        fault(plan);
        addEvent("E1");
        addEvent("E2");
        ASSERT_TRUE(drained());
        // The log looks the same for both cuts. The queue cannot tell a lost request from a lost
        // answer, so it sends again, and a write the service had already stored arrives twice.
        EXPECT_EQ(received(), (QStringList{"E1", "E1", "E2"}));
    }
}

TEST_F(LiveQueue, NothingIsLostWhenTheQueueIsRebuiltMidBurst)
{
    // The delay on each answer stretches the burst, so the rebuild falls while writes are still
    // waiting.
    fault(R"({"delayMs":150})");
    const QStringList events{"E1", "E2", "E3", "E4", "E5"};
    for (const QString &evento : events)
        addEvent(evento);
    // At most three of five left means that at least two writes were finished by the first queue.
    ASSERT_TRUE(waitFor([&] { return pending() <= 3; }));
    restartQueue(); // the write in flight, if any, has no answer yet
    ASSERT_TRUE(drained());

    const QStringList arrived = received();
    QStringList firstArrivals;
    for (const QString &evento : arrived) {
        // Compares each arrival with the latest new event. E1, E2, E3, E3, E4, E5 passes; E1, E2,
        // E1 fails, because index 0 is below index 1.
        ASSERT_TRUE(firstArrivals.isEmpty() || events.indexOf(evento) >= events.indexOf(firstArrivals.back()))
            << "went back in order: " << arrived.join(',').toStdString();
        if (!firstArrivals.contains(evento))
            firstArrivals << evento;
    }
    EXPECT_EQ(firstArrivals, events);
    // Five events allow at most six arrivals: the old queue can have had one request under way
    // whose answer it never saw.
    EXPECT_LE(arrived.size(), events.size() + 1) << "only the write in flight may be repeated";
}

namespace {

// A hospital Wi-Fi's captive portal in front of the service: it first answers writes with a
// redirect to its login page, then with the page itself, and only then lets them through.
class CaptivePortal {
public:
    CaptivePortal()
    {
        m_server.Post(".*", [this](const httplib::Request &req, httplib::Response &res) {
            // httplib runs handlers on its own threads while the test reads the result through
            // passed(), so counter and list are only touched under this lock.
            std::lock_guard guard(m_mutex);
            // Counts from 1 over all writes together: answers 1 and 2 are redirects, 3 and 4 the
            // HTML page, and from 5 on the body is kept and answered with JSON.
            const int n = ++m_answered;
            if (n <= 2) {
                res.status = 302;
                res.set_header("Location", "http://portal.hospital.test/login");
            } else if (n <= 4) {
                res.set_content("<html><body>Acepte las condiciones de uso</body></html>", "text/html");
            } else {
                m_passed.push_back(req.body);
                res.set_content("{}", "application/json");
            }
        });
        // Binding comes before the thread starts, so the port is known and can be handed to the
        // queue as soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) // stop() acts only on a running listener
            std::this_thread::yield();
    }
    ~CaptivePortal()
    {
        // stop() makes the listening call return, so the join can finish; a thread destroyed while
        // still joinable would end the whole process.
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    std::vector<std::string> passed()
    {
        // Returns a copy made under the lock, so the caller can go through it while the portal
        // keeps serving.
        std::lock_guard guard(m_mutex);
        return m_passed;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    int m_answered = 0;
    std::vector<std::string> m_passed;
};

} // namespace

TEST_F(LiveQueue, CaptivePortalAnswersDoNotCountAsAccepted)
{
    CaptivePortal portal;
    restartQueue(portal.port());
    addEvent("E1");
    addEvent("E2");
    // E1 takes answers 1 to 5 and is accepted with the fifth; E2 goes through at once with the
    // sixth.
    ASSERT_TRUE(drained());
    const auto passed = portal.passed();
    ASSERT_EQ(passed.size(), 2u) << "both writes got through once the portal let them";
    EXPECT_NE(passed[0].find("\"E1\""), std::string::npos);
    EXPECT_NE(passed[1].find("\"E2\""), std::string::npos);
    // The redirect counts as a failure and is not followed: the login page's own answer would say
    // nothing about the write.
    EXPECT_EQ(log.count("EQ EXECUTION ERROR : HTTP status 302, redirect not followed, Location: http://portal.hospital.test/login"), 2);
    // A 200 alone is not enough; the body must be JSON, or the portal's page would remove a write
    // that never reached the service.
    EXPECT_EQ(log.count("EQ EXECUTION ERROR : HTTP status 200 with a body that is not JSON: <html>"), 2);
}

TEST_F(LiveQueue, WriteTheServiceRefusesIsKeptAsideAndTheRestArrive)
{
    addEvent("E1");
    // A write the service turns down by its content, placed between two good ones to show that it
    // does not block the queue for good.
    auto unknown = std::make_shared<UpdateComponent>();
    unknown->call = QStringLiteral("/Traslados/987654");
    unknown->method = QStringLiteral("PUT");
    unknown->payload = QStringLiteral(R"({"idTraslado":987654,"idEstado":2})");
    session->AddToExecutionQueue(unknown);
    addEvent("E2");
    ASSERT_TRUE(drained());
    EXPECT_EQ(received(), (QStringList{"E1", "E2"}));
    // Three attempts, then the write is set aside; E1 and E2 add no errors.
    EXPECT_EQ(log.count("EQ EXECUTION ERROR : "), 3);
    EXPECT_EQ(session->state().refused(), 1);
    // Read back from storage under the refused file's name, so the write is kept with its path and
    // payload and not merely counted.
    SERIALIZATION kept(storage, SERIALIZATION::refusedFileName);
    kept.Load();
    ASSERT_EQ(kept.data.size(), 1u);
    EXPECT_EQ(kept.data[0]->call, unknown->call);
    EXPECT_EQ(kept.data[0]->payload, unknown->payload);
}

// A hospital serves https; the device sends its writes to a service whose certificate it
// trusts, and never to one it cannot check.
TEST_F(LiveQueue, WritesTravelOverHttpsOnlyToAServiceTheDeviceTrusts)
{
    struct Secure {
        // Must come first: the certificate files are written into this directory and the server
        // keeps its database there, so it has to be built before them and outlive them.
        QTemporaryDir dir;
        testsupport::TestCertificate certificate = testsupport::TestCertificate::writeTo(dir.path());
        service::Server server{dir.filePath(QStringLiteral("hospital.db"))};
        QString url;
        Secure()
        {
            // The certificate is set before the start, so the server speaks https from its first
            // connection; port 0 lets it choose a free one.
            server.setCertificate(QString::fromStdString(certificate.certFile), QString::fromStdString(certificate.keyFile));
            url = QStringLiteral("https://127.0.0.1:%1").arg(server.start(QStringLiteral("127.0.0.1"), 0));
        }
    } trusted, stranger;

    // The default TLS configuration belongs to the whole process. It is kept here and put back at
    // the end, or later tests would go on trusting this certificate.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    // Only the first server's certificate is added. The stranger has its own, which nothing here
    // vouches for.
    trusting.addCaCertificates(QString::fromStdString(trusted.certificate.certFile));
    QSslConfiguration::setDefaultConfiguration(trusting);

    restartQueueOn(trusted.url);
    {
        // The device logs in over https, and its writes go with the token it was given.
        DeviceSession device(services, storage, session->state(), trusted.url);
        bool loggedIn = false;
        device.logIn(QStringLiteral("jperez"), QStringLiteral("camilla1"),
                     [&](const DeviceSession::Result &r) { loggedIn = r.answer == DeviceSession::Answer::Token; });
        // The event is queued only after the token has arrived, so the write can carry it.
        ASSERT_TRUE(waitFor([&] { return loggedIn; }));
        addEvent("E1");
        EXPECT_TRUE(drained());
    }

    // The device session above ended with its block; it was given this session's state, which the
    // restart replaces.
    restartQueueOn(stranger.url);
    addEvent("E2");
    EXPECT_TRUE(waitFor([&] { return log.contains("EQ EXECUTION ERROR : SSL handshake failed"); }));
    // A failed handshake is treated like a lost connection: E2 stays queued and is neither dropped
    // nor set aside as refused.
    EXPECT_EQ(pending(), 1u);
    QSslConfiguration::setDefaultConfiguration(before);
}
