// The application's own copy of its log: a flat amount however long the run, for a scenario too,
// which still has every line it looks for counted.
#include "CommandLine.h"
#include "Environment.h"

#include "platform/AppCloser.h"
#include "platform/FakeHttp.h"
#include "platform/KeyStore.h"
#include "platform/ManualScheduler.h"
#include "platform/Services.h"
#include "server/SessionManagement.h"
#include "store/Storage.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Fills the closer's place in Services; it ignores close() and never reports a request to close.
struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

// The execution queue retrying one write that the service never accepts, logging to `log`.
struct RetryRun {
    explicit RetryRun(platform::Log &log, platform::Reachability &network)
        : services{clock, scheduler, log, http, network, keys, closer}, storage(dir.path(), keys, log),
          queue(services, storage, QStringLiteral("http://hospital.test/sp"))
    {
        queue.StartExecutionQueue();
        auto uc = std::make_shared<server::UpdateComponent>();
        uc->call = QStringLiteral("/UsuariosCamilleros/7");
        uc->method = QStringLiteral("PUT");
        queue.AddToExecutionQueue(uc);
    }
    // Each retry whenever the queue makes it (its wait grows while the service keeps failing).
    void attempts(int n)
    {
        for (int i = 0; i < n; ++i) {
            while (http.pendingCount() == 0)
                scheduler.advance(200ms);
            http.replyStatus(503);
        }
    }

    // The order of these members matters. The scheduler takes the clock's address, services is
    // built from the members above it, and storage and queue come after what they use. Destruction
    // runs in reverse, so the queue goes first.
    QTemporaryDir dir;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{&clock};
    platform::FakeHttpClient http;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services;
    store::Storage storage;
    server::SessionManagement queue;
};

struct EnvironmentLog : ::testing::Test {
    // Filter rules hold for the whole process, so the destructor resets them for the tests that
    // follow. They silence the info output of the category, while the tests count the lines in
    // env.log.
    EnvironmentLog() { QLoggingCategory::setFilterRules(QStringLiteral("camillero.info=false")); }
    ~EnvironmentLog() override { QLoggingCategory::setFilterRules({}); }
};

} // namespace

TEST_F(EnvironmentLog, ALongRetryRunKeepsTheLogFlat)
{
    app::Environment env(app::desktopParts(), app::Options{});
    RetryRun run(env.log, *env.network);
    run.attempts(1'000); // hours of a service refusing writes
    const qsizetype held = env.log.lines().size();
    run.attempts(5'000);
    EXPECT_EQ(env.log.lines().size(), held);
    EXPECT_LE(held, app::Environment::diagnosticLines);
    EXPECT_EQ(env.log.lines().back(), "EQ EXECUTION LIBERADO") << "the newest lines are the ones kept";
}

TEST_F(EnvironmentLog, AScenarioKeepsTheLogFlatAndCountsEveryLineItLooksFor)
{
    app::Environment env(app::desktopParts(), app::Options{});
    RetryRun run(env.log, *env.network);
    run.attempts(1);
    env.log.watch(QStringLiteral("EQ EXECUTION ERROR : ")); // the line already kept counts
    env.log.watch(QStringLiteral("never written"));
    run.attempts(1'999);
    EXPECT_LE(env.log.lines().size(), app::Environment::diagnosticLines);
    EXPECT_EQ(env.log.count(QStringLiteral("EQ EXECUTION ERROR : ")), 2'000);
    EXPECT_FALSE(env.log.contains(QStringLiteral("never written")));
    EXPECT_LT(env.log.count(QStringLiteral("EQ EXECUTION LIBERADO")), 2'000) << "a text not looked for: the lines kept";
}
