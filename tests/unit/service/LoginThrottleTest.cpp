// Repeated console login failures: free at first, then pauses that double up to a cap, kept per
// address and name, forgotten on success or after a long quiet spell.

#include "service/Database.h"
#include "service/LoginThrottle.h"
#include "service/Schema.h"

#include <gtest/gtest.h>

using records::DateTime;
using service::LoginThrottle;

namespace {

const DateTime start = DateTime::fromParts(2024, 5, 6, 10, 0, 0);
const std::string desk = "10.0.0.7";

// The counts live in the service's database: here one in memory.
struct Throttle {
    std::unique_ptr<service::Database> db = [] {
        auto made = service::Database::open(QStringLiteral(":memory:"));
        service::createSchema(*made);
        return made;
    }();
    LoginThrottle t{*db};
};

TEST(LoginThrottle, PausesDoubleAfterTheFreeFailuresUpToTheCap)
{
    Throttle throttle;
    LoginThrottle &t = throttle.t;
    DateTime now = start;
    // The pause each failure leaves, waited out before the next one.
    const qint64 pauses[] = {0, 0, 0, 0, 30, 60, 120, 240, 480, 900, 900};
    for (const qint64 pause : pauses) {
        ASSERT_EQ(t.wait(desk, QStringLiteral("asanchez"), now), 0);
        t.failed(desk, QStringLiteral("asanchez"), now);
        EXPECT_EQ(t.wait(desk, QStringLiteral(" ASanchez "), now), pause);
        EXPECT_EQ(t.wait(desk, QStringLiteral("consola"), now), 0);
        EXPECT_EQ(t.wait("10.0.0.8", QStringLiteral("asanchez"), now), 0);
        now = now.addSeconds(double(pause));
    }
    t.succeeded(desk, QStringLiteral("asanchez"));
    t.failed(desk, QStringLiteral("asanchez"), now);
    EXPECT_EQ(t.wait(desk, QStringLiteral("asanchez"), now), 0);
}

TEST(LoginThrottle, ALongQuietSpellStartsTheCountAgain)
{
    Throttle throttle;
    LoginThrottle &t = throttle.t;
    DateTime now = start;
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        t.failed(desk, QStringLiteral("asanchez"), now);
    now = now.addSeconds(double(LoginThrottle::LongestPauseSeconds + 1));
    t.failed(desk, QStringLiteral("asanchez"), now);
    EXPECT_EQ(t.wait(desk, QStringLiteral("asanchez"), now), 0);
}

} // namespace
