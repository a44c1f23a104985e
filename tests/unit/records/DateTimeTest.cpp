/*
 * Checks the date-time value that records use: a tick count of 100 ns steps from 1 January of year
 * 1, plus a kind that says whether it is local, UTC or unspecified. Calendar arithmetic is
 * compared with QDate, and the wire form is tested by writing, reading and round trips. Tests that
 * turn local times into text or back pin the local offset first, so they don't depend on the
 * machine's time zone.
 */
#include "RecordsTestSupport.h"
#include "records/DateTime.h"

#include <gtest/gtest.h>

using records::DateTime;
using Kind = records::DateTime::Kind;

namespace {

// In seconds, so -3 * 3600 is -10800.
constexpr int WestThreeHours = -3 * 3600;

// The fraction counts ticks, so 1'500'000 is 0.15 s.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int fraction = 0, Kind kind = Kind::Unspecified)
{
    return DateTime::fromParts(y, mo, d, h, mi, s, fraction, kind);
}

TEST(DateTime, CivilArithmeticAgreesWithQDateAcrossTheCalendar)
{
    const qint64 firstJulianDay = QDate(1, 1, 1).toJulianDay();
    const qint64 lastDay = QDate(1, 1, 1).daysTo(QDate(9999, 12, 31));
    // A step of 97 days keeps the run short and still lands on varied days and months through year
    // 9999.
    for (qint64 day = 0; day <= lastDay; day += 97) {
        const QDate expected = QDate::fromJulianDay(firstJulianDay + day);
        // The extra ticks are about 12.3 seconds, which must not change the date.
        const DateTime value(day * DateTime::TicksPerDay + 123'456'789, Kind::Unspecified);
        ASSERT_EQ(value.date(), expected) << day;
        ASSERT_EQ(DateTime::fromParts(expected.year(), expected.month(), expected.day(), 0, 0, 0).ticks(),
                  day * DateTime::TicksPerDay);
    }
}

TEST(DateTime, WritesTheWireForm)
{
    records::fixtures::FixedLocalOffset offset(WestThreeHours);
    // The fraction loses its trailing zeros and vanishes when zero, so 1'500'000 ticks print as
    // ".15" and a single tick as ".0000001". The kind picks the ending: an offset for local, Z for
    // UTC, nothing for unspecified.
    const struct {
        DateTime value;
        const char *iso;
    } cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {at(2024, 5, 6, 10, 20, 30, 1'500'000, Kind::Local), "2024-05-06T10:20:30.15-03:00"},
        {at(2024, 5, 6, 10, 20, 30, 0, Kind::Local), "2024-05-06T10:20:30-03:00"},
        {at(2024, 2, 29, 23, 59, 59, 1, Kind::Utc), "2024-02-29T23:59:59.0000001Z"},
        {at(9999, 12, 31, 23, 59, 59, 9'999'999), "9999-12-31T23:59:59.9999999"},
        {at(987, 3, 4, 5, 6, 7, 1'200'000), "0987-03-04T05:06:07.12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.toIso(), QLatin1String(c.iso));

    // The newer offset takes effect while the first is still in scope; minutes must show in the
    // text as well as hours.
    records::fixtures::FixedLocalOffset east(5 * 3600 + 30 * 60);
    EXPECT_EQ(at(2024, 1, 1, 0, 0, 0, 0, Kind::Local).toIso(), "2024-01-01T00:00:00+05:30");
}

TEST(DateTime, ReadsTheWireFormAndConvertsOffsetsToLocalTime)
{
    records::fixtures::FixedLocalOffset offset(WestThreeHours);
    // A numeric offset is converted to the pinned local time: 01:00+02:00 is 23:00 UTC the day
    // before, which is 20:00 at three hours west. Z is not converted and keeps the UTC kind.
    const struct {
        const char *iso;
        DateTime expected;
    } cases[] = {
        {"2024-05-06T10:20:30", at(2024, 5, 6, 10, 20, 30)},
        {"2024-05-06T10:20:30.1", at(2024, 5, 6, 10, 20, 30, 1'000'000)},
        {"2024-05-06T10:20:30.1234567", at(2024, 5, 6, 10, 20, 30, 1'234'567)},
        {"2024-05-06T10:20:30Z", at(2024, 5, 6, 10, 20, 30, 0, Kind::Utc)},
        {"2024-05-06T10:20:30.15-03:00", at(2024, 5, 6, 10, 20, 30, 1'500'000, Kind::Local)},
        {"2024-05-06T13:20:30.15+00:00", at(2024, 5, 6, 10, 20, 30, 1'500'000, Kind::Local)},
        {"2024-05-06T01:00:00+02:00", at(2024, 5, 5, 20, 0, 0, 0, Kind::Local)},
        {"0001-01-01T00:00:00+01:00", DateTime(0, Kind::Local)}, // clamped to the calendar's start
    };
    for (const auto &c : cases) {
        const auto parsed = DateTime::fromIso(std::string_view(c.iso));
        ASSERT_TRUE(parsed) << c.iso;
        EXPECT_EQ(*parsed, c.expected) << c.iso << " read as " << parsed->toIso().toStdString();
        // The QString overload must agree with the string_view one.
        EXPECT_EQ(DateTime::fromIso(QString::fromLatin1(c.iso)), parsed) << c.iso;
    }
}

TEST(DateTime, RejectsMalformedText)
{
    // Each text breaks one rule, such as a missing time, a day the month lacks, hour 24, a dot
    // without digits, more than seven fraction digits, an offset without its colon, or characters
    // after the end.
    for (const char *text : {"", "2024-05-06", "2024-13-01T00:00:00", "2023-02-29T00:00:00", "0000-01-01T00:00:00",
                             "2024-05-06T24:00:00", "2024-05-06T10:60:00", "2024-05-06T10:20:30.",
                             "2024-05-06T10:20:30.12345678", "2024-05-06 10:20:30", "2024-05-06T10:20:30+0300",
                             "2024-05-06T10:20:30Zx", "2024-05-06T10:20:30+03:00 ", "abcd-05-06T10:20:30",
                             "2024-05-06T10:20:30-3:00", "2024-5-06T10:20:30",
                             "9999-12-31T23:59:59.99977777777777777777777777777777777779"}) // a fuzzer's find
        EXPECT_FALSE(DateTime::fromIso(std::string_view(text))) << text;
}

TEST(DateTime, WireFormRoundTripKeepsTicksAndKind)
{
    records::fixtures::FixedLocalOffset offset(WestThreeHours);
    for (Kind kind : {Kind::Unspecified, Kind::Utc, Kind::Local}) {
        // The bound is the last tick of year 9999, and the step gives about 320 values for each
        // kind.
        for (qint64 ticks = 0; ticks < 3'155'378'975'999'999'999; ticks += 9'876'543'210'987'653) {
            const DateTime value(ticks, kind);
            EXPECT_EQ(DateTime::fromIso(value.toIso()), value) << value.toIso().toStdString();
        }
    }
}

TEST(DateTime, StampCutsTheFractionAndDropsTheZone)
{
    // The fraction is cut to milliseconds, not rounded: .9999999 becomes .999, so the stamp never
    // moves into the next second.
    EXPECT_EQ(at(2023, 3, 5, 14, 7, 9, 9'876'543).toStamp(), "2023-03-05T14:07:09.987");
    EXPECT_EQ(at(2023, 3, 5, 14, 7, 9, 9'999'999, Kind::Local).toStamp(), "2023-03-05T14:07:09.999");
    EXPECT_EQ(DateTime().toStamp(), "0001-01-01T00:00:00.000");
}

TEST(DateTime, ComparesTicksAloneButEqualityNeedsTheKind)
{
    // Both values hold the same ticks and differ only in kind, so they are unequal although
    // neither is less than the other. Code that sorts or searches can't take "not less either way"
    // to mean equal.
    const DateTime local = at(2024, 1, 1, 0, 0, 0, 0, Kind::Local);
    const DateTime utc(local.ticks(), Kind::Utc);
    EXPECT_NE(local, utc);
    EXPECT_TRUE(local <= utc && local >= utc);
    EXPECT_LT(local, utc.addTicks(1));
}

TEST(DateTime, ConvertsToAndFromQtTypes)
{
    const DateTime value = at(2024, 2, 29, 7, 5, 3, 1'239'999);
    EXPECT_EQ(value.date(), QDate(2024, 2, 29));
    // 1'239'999 ticks are 123.9999 ms, cut to 123.
    EXPECT_EQ(value.time(), QTime(7, 5, 3, 123));
    EXPECT_EQ(value.fraction(), 1'239'999);
    EXPECT_EQ(value.format(u"dd/MM HH:mm"), "29/02 07:05");
    // Qt's time stops at milliseconds, so 1'239'999 ticks come back as 1'230'000, which is 9'999
    // fewer.
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(7, 5, 3, 123)), Kind::Local),
              DateTime(value.ticks() - 9'999, Kind::Local));
    EXPECT_DOUBLE_EQ(value.daysTo(value.addSeconds(36 * 3600)), 1.5);
}

} // namespace
