// Reads and queued writes through the real HTTP clients, as the application wires them, against a
// service on a slow Wi-Fi that answers reads a byte at a time: the reads hold every connection
// they may open to the host, and a queued write must still go out at once.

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

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace server;
using namespace std::chrono_literals;

namespace {

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

struct LiveRig {
    QTemporaryDir dir;
    platform::SystemClock clock;
    platform::QtScheduler scheduler;
    platform::CaptureLog log;
    platform::QtHttpClient readClient;
    platform::QtHttpClient writeClient;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, readClient, network, keys, closer};
    store::Storage storage{dir.path(), keys, log};

    LiveRig() { services.writeHttp = &writeClient; }
};

} // namespace

TEST(ReadsBesideWrites, AQueuedWriteGoesOutWhileSlowReadsHoldEveryConnectionToTheHost)
{
    testsupport::TrickleServer service(500ms);
    LiveRig rig;
    DataManagement data(rig.services, service.url());
    SessionManagement session(rig.services, rig.storage, service.url());
    session.StartExecutionQueue();

    // More reads than the client opens connections to one host: the rest wait for a free one.
    int ended = 0;
    for (int i = 0; i < 10; ++i)
        data.GetData(QStringLiteral("/Traslados?idUsuario=1&n=%1").arg(i), [&](const QString &) { ++ended; },
                     [&](const QString &) { ++ended; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.readsOpen() >= 6; }, 10'000)) << service.readsOpen();
    ASSERT_EQ(data.readsInFlight(), 10);

    auto uc = std::make_shared<UpdateComponent>();
    uc->call = QStringLiteral("/UsuariosCamilleros/1");
    uc->method = QStringLiteral("PUT");
    uc->payload = QStringLiteral(R"({"idUsuario":1,"activo":false})");
    ASSERT_TRUE(session.AddToExecutionQueue(uc));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.writes().empty(); }, 10'000))
        << "the write waited behind the reads";
    EXPECT_EQ(ended, 0) << "the reads were still trickling";
    ASSERT_EQ(service.writes().size(), 1u);
    EXPECT_EQ(service.writes()[0].path, "/UsuariosCamilleros/1");
}
