// Repeated console login failures: free at first, then pauses that double up to a cap, kept per
// address and name, forgotten on success or after a long quiet spell.

#include "service/LoginThrottle.h"

#include <gtest/gtest.h>

using records::DateTime;
using service::LoginThrottle;

namespace {

const DateTime start = DateTime::fromParts(2024, 5, 6, 10, 0, 0);
const std::string desk = "10.0.0.7";

TEST(LoginThrottle, PausesDoubleAfterTheFreeFailuresUpToTheCap)
{
    LoginThrottle t;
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
    LoginThrottle t;
    DateTime now = start;
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        t.failed(desk, QStringLiteral("asanchez"), now);
    now = now.addSeconds(double(LoginThrottle::LongestPauseSeconds + 1));
    t.failed(desk, QStringLiteral("asanchez"), now);
    EXPECT_EQ(t.wait(desk, QStringLiteral("asanchez"), now), 0);
}

} // namespace
