#include "platform/ManualScheduler.h"
#include "platform/QtScheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::Duration;

namespace {

TEST(ManualScheduler, RunsDueTasksInTimeOrderWithTiesInCreationOrder)
{
    platform::FakeClock clock;
    const QDateTime start = clock.now();
    platform::ManualScheduler scheduler(&clock);
    QStringList ran;
    QList<qint64> at;
    auto note = [&](const QString &name) {
        ran << name;
        at << start.msecsTo(clock.now());
    };
    scheduler.once(300ms, [&] { note("late"); });
    scheduler.repeat(200ms, [&] { note("tick"); });
    scheduler.once(200ms, [&] { note("tie"); });
    scheduler.repeat(500ms, [&] { note("now"); }, true);
    scheduler.soon([&] { note("soon"); });

    scheduler.runPending();
    EXPECT_EQ(ran, QStringList({"now", "soon"}));

    scheduler.advance(450ms);
    EXPECT_EQ(ran, QStringList({"now", "soon", "tick", "tie", "late", "tick"}));
    EXPECT_EQ(at, QList<qint64>({0, 0, 200, 200, 300, 400}));
    EXPECT_EQ(scheduler.nowMs(), 450);
    EXPECT_EQ(start.msecsTo(clock.now()), 450);
    EXPECT_EQ(scheduler.pendingCount(), 2); // the two repeating tasks
}

TEST(ManualScheduler, TasksScheduledByTasksRunInsideTheWindowOnly)
{
    platform::ManualScheduler scheduler;
    QList<qint64> at;
    std::function<void()> chain = [&] {
        at << scheduler.nowMs();
        scheduler.once(150ms, chain);
    };
    scheduler.once(100ms, chain);
    scheduler.once(100ms, [&] { scheduler.soon([&] { at << -scheduler.nowMs(); }); });

    scheduler.advance(500ms);
    EXPECT_EQ(at, QList<qint64>({100, -100, 250, 400}));
    EXPECT_EQ(scheduler.pendingCount(), 1); // the chain's next link, due at 550
}

TEST(ManualScheduler, StoppedHandlesNeverRunAgain)
{
    platform::ManualScheduler scheduler;
    int repeats = 0, onces = 0;
    platform::TimerHandle self;
    self = scheduler.repeat(100ms, [&] {
        if (++repeats == 2)
            self.stop(); // from inside its own run
    });
    auto pending = scheduler.once(50ms, [&] { ++onces; });
    auto copy = pending;
    copy.stop(); // copies share the timer
    auto done = scheduler.once(10ms, [&] { ++onces; });

    scheduler.advance(1s);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(onces, 1);
    EXPECT_FALSE(self.active());
    EXPECT_FALSE(pending.active());
    EXPECT_FALSE(done.active()); // a one-shot handle goes inactive once it ran
    EXPECT_EQ(scheduler.pendingCount(), 0);
    platform::TimerHandle().stop(); // an empty handle stops nothing
}

// The real scheduler on the event loop. The loop ends from inside the tasks; the long guard only
// keeps a broken scheduler from hanging the test.
TEST(QtScheduler, RunsOnTheLoopAndStoppedTasksNeverRun)
{
    platform::QtScheduler scheduler;
    QEventLoop loop;
    QStringList ran;
    platform::TimerHandle tick;
    tick = scheduler.repeat(5ms, [&] {
        ran << "tick";
        if (ran.count("tick") == 3) {
            tick.stop();
            scheduler.once(20ms, [&] { loop.quit(); });
        }
    }, true);
    scheduler.soon([&] { ran << "soon"; });
    scheduler.once(0ms, [&] { ran << "stopped"; }).stop();
    scheduler.repeat(1h, [&] { ran << "first turn stopped"; }, true).stop(); // its first run is already queued
    auto hourly = scheduler.repeat(1h, [&] { ran << "hourly"; }, true);
    auto guard = scheduler.once(10s, [&] { ran << "guard"; loop.quit(); });
    EXPECT_TRUE(ran.isEmpty()); // nothing runs before the loop turns

    loop.exec();
    ran.sort(); // the order among tasks of one loop turn is the loop's own
    EXPECT_EQ(ran, QStringList({"hourly", "soon", "tick", "tick", "tick"}));
    EXPECT_TRUE(hourly.active());
    EXPECT_FALSE(tick.active());
    EXPECT_TRUE(guard.active());
}

} // namespace
