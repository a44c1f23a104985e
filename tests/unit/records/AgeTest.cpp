/*
 * Checks the age text, the birthday test and the count of elapsed days. The reference time is
 * passed in as a fixed value, so results don't depend on the day the tests run.
 */
#include "records/Age.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

const DateTime Now = DateTime::fromParts(2024, 5, 6, 10, 0, 0, 0, DateTime::Kind::Local);

// Negative days give a moment after Now.
DateTime daysAgo(double days) { return Now.addSeconds(-days * 86'400); }

TEST(Age, TextFollowsDaysMonthsOfThirtyAndAHalfDaysAndYears)
{
    // Months last 30.5 days: 30.4 days is still "30 días", 61 / 30.5 gives 2 months, and 701.5 is
    // exactly 23 months while 702 already counts in years. Days in the text round down, so -0.1
    // becomes -1.
    const struct {
        OptDateTime birth;
        const char *text;
    } cases[] = {
        {std::nullopt, "Edad desconocida"},
        {daysAgo(10), "10 días"},
        {daysAgo(1.5), "1 día"},
        {daysAgo(0.2), "0 días"},
        {daysAgo(30.4), "30 días"},
        {daysAgo(30.5), "1 mes"},
        {daysAgo(61), "2 meses"},
        {daysAgo(701.5), "23 meses"},
        {daysAgo(702), "1 años"},
        {DateTime::fromParts(2014, 5, 1, 0, 0, 0), "10 años"},
        {daysAgo(-3), "-3 días"},
        {daysAgo(-0.1), "-1 días"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(elapsedYearsText(c.birth, Now), QString::fromUtf8(c.text)) << c.text;
}

TEST(Age, BirthdayComparesDayAndMonthOnly)
{
    EXPECT_FALSE(isBirthDay(std::nullopt, Now));
    EXPECT_TRUE(isBirthDay(DateTime::fromParts(1990, 5, 6, 23, 59, 0), Now));
    EXPECT_FALSE(isBirthDay(DateTime::fromParts(1990, 5, 7, 0, 0, 0), Now));
    EXPECT_FALSE(isBirthDay(DateTime::fromParts(1990, 6, 5, 0, 0, 0), Now));

    const DateTime leap = DateTime::fromParts(2000, 2, 29, 0, 0, 0);
    EXPECT_TRUE(isBirthDay(leap, DateTime::fromParts(2024, 2, 29, 8, 0, 0)));
    // In a common year a 29 February birthday falls on no day at all.
    EXPECT_FALSE(isBirthDay(leap, DateTime::fromParts(2023, 2, 28, 8, 0, 0)));
    EXPECT_FALSE(isBirthDay(leap, DateTime::fromParts(2023, 3, 1, 8, 0, 0)));
}

TEST(Age, ElapsedDaysTruncateTowardsZero)
{
    EXPECT_EQ(elapsedDays(daysAgo(2.9), Now), 2);
    EXPECT_EQ(elapsedDays(daysAgo(-0.4), Now), 0);
    // Here -1.7 gives -1, where rounding down would give -2.
    EXPECT_EQ(elapsedDays(daysAgo(-1.7), Now), -1);
    EXPECT_EQ(elapsedDays(Now, Now), 0);
}

} // namespace
