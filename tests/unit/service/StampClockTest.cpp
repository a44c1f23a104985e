// Change stamps: compared to the millisecond (what a device sends back) and always moving on.

#include "service/StampClock.h"

#include <gtest/gtest.h>

using records::DateTime;
using service::StampClock;

namespace {

DateTime at(int second, int fraction)
{
    return DateTime::fromParts(2024, 5, 6, 10, 0, second, fraction);
}

TEST(StampClock, ChangedAfterAStampMeansInALaterMillisecond)
{
    const struct {
        DateTime value;
        bool after; // after the stamp 10:00:00.123
    } cases[] = {
        {at(0, 1'230'000), false},  // the stamp itself
        {at(0, 1'239'999), false},  // finer than a stamp can say
        {at(0, 1'240'000), true},
        {at(0, 1'220'000), false},
        {at(1, 0), true},
    };
    const qint64 first = StampClock::afterStamp(at(0, 1'234'567));
    for (const auto &c : cases)
        EXPECT_EQ(c.value.ticks() >= first, c.after) << c.value.toIso().toStdString();
}

TEST(StampClock, StampsMoveForwardPastEverythingSeen)
{
    DateTime wall = at(0, 0);
    StampClock clock([&wall] { return wall; });
    const DateTime a = clock.next();
    const DateTime b = clock.next(); // same wall-clock millisecond
    EXPECT_EQ(a, at(0, 0));
    EXPECT_GT(b, a);

    clock.absorb(at(30, 0)); // a device clock ahead of ours
    EXPECT_GT(clock.next(), at(30, 0));
    EXPECT_GT(clock.next(at(45, 5'000'000)), at(45, 5'000'000));

    wall = at(59, 9'999'999); // wall time wins again once it is ahead; cut to the millisecond
    EXPECT_EQ(clock.next().toIso(), QStringLiteral("2024-05-06T10:00:59.999"));
}

TEST(StampClock, ValuesFurtherAheadThanAnyDeviceClockAreNotBelieved)
{
    StampClock clock([] { return at(0, 0); });
    const DateTime fiveMinutesAhead = DateTime::fromParts(2024, 5, 6, 10, 5, 0);
    const DateTime farAhead = DateTime::fromParts(9999, 12, 31, 23, 59, 59, 9'990'000);
    EXPECT_FALSE(clock.absorb(farAhead));
    EXPECT_LT(clock.next(farAhead), fiveMinutesAhead);
    EXPECT_TRUE(clock.absorb(fiveMinutesAhead));
    EXPECT_GT(clock.next(), fiveMinutesAhead);
}

} // namespace
