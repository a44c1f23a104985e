/*
 * Turns tick counts into calendar fields, ISO text and local time, and back. Two inverse steps
 * carry the work: fromParts folds date and clock fields into ticks, and civil splits ticks again
 * for date, time and the text writers. parseIso checks the text before it builds a value and
 * passes one with a numeric offset through utcToLocal. Local offsets come from one shared provider
 * slot; while that is empty, systemOffset answers from a per-thread cache. A Local value stores no
 * offset, so toIso asks for it again.
 */
#include "DateTime.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace records {

namespace {

constexpr qint64 TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr qint64 DaysBefore1970 = 719'162; // from 0001-01-01
constexpr qint64 MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

// Civil-date arithmetic on the proleptic Gregorian calendar (H. Hinnant's algorithms), so the hot
// paths never build a QDateTime. Days are counted from 1970-01-01.
constexpr qint64 daysFromCivil(qint64 y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years: -1 gives era -1, not
    // 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: April gives 31,
    // May 61.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146'097 days make 400 years, and 719'468 lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 era is 4 and doe 135'080, which sums to 0.
    return era * 146'097 + doe - 719'468;
}

struct Civil {
    int year, month, day, hour, minute, second, fraction;
};

Civil civil(qint64 ticks)
{
    qint64 days = ticks / DateTime::TicksPerDay;
    qint64 rest = ticks % DateTime::TicksPerDay;
    // Division truncates towards zero, so a negative count borrows a day to keep the time of day
    // positive: tick -1 becomes the last tick of the day before 0001-01-01.
    if (rest < 0) {
        rest += DateTime::TicksPerDay;
        --days;
    }
    qint64 z = days - DaysBefore1970 + 719'468;
    const qint64 era = (z >= 0 ? z : z - 146'096) / 146'097;
    const qint64 doe = z - era * 146'097;
    // Takes out the leap days before dividing by 365. On the era's last day, 146'096, this is
    // (146'096 - 100 + 4 - 1) / 365 = 399; without the correction it would be 400.
    const qint64 yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year: tick 0 gives z = 306 and mp = 10, so January, and the added 1
    // makes it year 1.
    const int year = int(yoe + era * 400 + (month <= 2));
    const qint64 seconds = rest / DateTime::TicksPerSecond;
    return {year, month, day, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60),
            int(rest % DateTime::TicksPerSecond)};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; parseIso tests the month before calling this.
int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

char *putDigits(char *out, int value, int width)
{
    // Fills from the right, so short values get leading zeros (7 in width 2 is "07") and digits
    // beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + width;
}

// "yyyy-MM-ddTHH:mm:ss" into out; returns the end.
char *putDateTime(char *out, const Civil &c)
{
    out = putDigits(out, c.year, 4);
    *out++ = '-';
    out = putDigits(out, c.month, 2);
    *out++ = '-';
    out = putDigits(out, c.day, 2);
    *out++ = 'T';
    out = putDigits(out, c.hour, 2);
    *out++ = ':';
    out = putDigits(out, c.minute, 2);
    *out++ = ':';
    return putDigits(out, c.second, 2);
}

// The system zone's offset, remembered per hour: DST changes fall on hour boundaries, and asking
// the zone is far dearer than the rest of a date's formatting. Per thread: the reference service
// formats dates on its worker threads.
int systemOffset(const DateTime &local)
{
    // -1 cannot match the hour of a value a full hour or more into the calendar or at its start,
    // so the first such call asks the zone.
    thread_local qint64 cachedHour = -1;
    thread_local int cachedOffset = 0;
    const qint64 hour = local.ticks() / (60 * TicksPerMinute);
    if (hour != cachedHour) {
        cachedOffset = QDateTime(local.date(), local.time(), Qt::LocalTime).offsetFromUtc();
        cachedHour = hour;
    }
    return cachedOffset;
}

// An empty function stands for the system zone, so no default has to be installed before first
// use.
LocalOffsetProvider &provider()
{
    static LocalOffsetProvider p;
    return p;
}

template <class Char>
bool digits(const Char *p, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const auto c = p[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + int(c - '0');
    }
    return true;
}

template <class Char>
std::optional<DateTime> parseIso(const Char *p, qsizetype n)
{
    int y, mo, d, h, mi, s;
    // The length test comes first, as the separators are read at fixed positions up to 16 and the
    // digits up to 18.
    if (n < 19 || p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':')
        return std::nullopt;
    if (!digits(p, 4, y) || !digits(p + 5, 2, mo) || !digits(p + 8, 2, d) || !digits(p + 11, 2, h)
        || !digits(p + 14, 2, mi) || !digits(p + 17, 2, s))
        return std::nullopt;
    // The month range has to be tested before daysInMonth. Second 60 and hour 24 are refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    qsizetype i = 19;
    int fraction = 0;
    if (i < n && p[i] == '.') {
        int count = 0;
        for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
            if (++count > 7) // 100 ns is the finest a date-time holds; more digits would also overflow
                return std::nullopt;
            fraction = fraction * 10 + int(p[i] - '0');
        }
        if (count < 1)
            return std::nullopt;
        // Scales to ticks by the digits read: ".5" becomes 5'000'000 and ".0000001" becomes 1.
        for (; count < 7; ++count)
            fraction *= 10;
    }
    const DateTime wall = DateTime::fromParts(y, mo, d, h, mi, s, fraction);
    if (i == n)
        return wall;
    if (p[i] == 'Z' && i + 1 == n)
        return DateTime(wall.ticks(), DateTime::Kind::Utc);
    int oh, om;
    // The remaining length must be exactly 6 before p[i + 3] and the digits after it are read.
    if ((p[i] != '+' && p[i] != '-') || n - i != 6 || p[i + 3] != ':' || !digits(p + i + 1, 2, oh)
        || !digits(p + i + 4, 2, om) || oh > 23 || om > 59)
        return std::nullopt;
    // The offset is subtracted to reach UTC: 10:00+02:00 is 08:00, and 10:00-03:00 is 13:00.
    const qint64 offset = (oh * 60 + om) * TicksPerMinute * (p[i] == '-' ? -1 : 1);
    // Near the ends of the calendar a shift could leave it; keep the nearest valid value.
    const qint64 utc = std::clamp<qint64>(wall.ticks() - offset, 0, MaxTicks);
    const DateTime local = utcToLocal(DateTime(utc, DateTime::Kind::Utc));
    // Adding the device's offset can leave the calendar again, hence the second clamp.
    return DateTime(std::clamp<qint64>(local.ticks(), 0, MaxTicks), DateTime::Kind::Local);
}

} // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int fraction, Kind kind)
{
    // The parts are not checked here; the caller must pass a real date and time.
    const qint64 days = daysFromCivil(year, month, day) + DaysBefore1970;
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return DateTime(days * TicksPerDay + seconds * TicksPerSecond + fraction, kind);
}

DateTime DateTime::fromQDateTime(const QDateTime &value, Kind kind)
{
    // An invalid QDateTime becomes tick 0, 0001-01-01, with the requested kind.
    if (!value.isValid())
        return DateTime(0, kind);
    const QDate d = value.date();
    const QTime t = value.time();
    return fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec() * 10'000, kind);
}

QDate DateTime::date() const
{
    const Civil c = civil(m_ticks);
    return QDate(c.year, c.month, c.day);
}

QTime DateTime::time() const
{
    const Civil c = civil(m_ticks);
    return QTime(c.hour, c.minute, c.second, c.fraction / 10'000);
}

int DateTime::fraction() const
{
    const qint64 f = m_ticks % TicksPerSecond;
    // Wraps a negative remainder into 0 to 9'999'999, in step with the borrowed day in civil.
    return int(f < 0 ? f + TicksPerSecond : f);
}

DateTime DateTime::addSeconds(double seconds) const
{
    // Rounds to the nearest tick, where a plain cast would cut off the product's floating-point
    // error.
    return addTicks(std::llround(seconds * double(TicksPerSecond)));
}

double DateTime::daysTo(const DateTime &later) const
{
    return double(later.m_ticks - m_ticks) / double(TicksPerDay);
}

QString DateTime::toIso() const
{
    // The longest form takes 33 characters: 19 for date and time, 8 for the fraction, 6 for the
    // offset.
    char buffer[40];
    const Civil c = civil(m_ticks);
    char *out = putDateTime(buffer, c);
    if (c.fraction != 0) {
        *out++ = '.';
        char *start = out;
        out = putDigits(out, c.fraction, 7);
        // The fraction is non-zero, so a digit remains after the dot: 5'000'000 is written as
        // ".5".
        while (out > start && out[-1] == '0')
            --out;
    }
    if (m_kind == Kind::Utc) {
        *out++ = 'Z';
    } else if (m_kind == Kind::Local) {
        // Whole minutes; the sign is written apart, so the digits below use the absolute value:
        // -12'600 seconds gives "-03:30".
        const int offset = localOffsetSeconds(*this) / 60;
        *out++ = offset < 0 ? '-' : '+';
        out = putDigits(out, std::abs(offset) / 60, 2);
        *out++ = ':';
        out = putDigits(out, std::abs(offset) % 60, 2);
    }
    return QString::fromLatin1(buffer, out - buffer);
}

std::optional<DateTime> DateTime::fromIso(QStringView text)
{
    return parseIso(text.utf16(), text.size());
}

std::optional<DateTime> DateTime::fromIso(std::string_view utf8)
{
    return parseIso(utf8.data(), qsizetype(utf8.size()));
}

QString DateTime::toStamp() const
{
    char buffer[24];
    const Civil c = civil(m_ticks);
    char *out = putDateTime(buffer, c);
    *out++ = '.';
    // Integer division cuts to milliseconds: 9'999'999 ticks give "999" and never carry into the
    // seconds.
    out = putDigits(out, c.fraction / 10'000, 3);
    return QString::fromLatin1(buffer, out - buffer);
}

QString DateTime::format(QStringView pattern) const
{
    // A zone-free QDateTime so no local-time rule shifts the wall clock; Qt's patterns are
    // culture independent.
    return QDateTime(date(), time(), Qt::UTC).toString(pattern.toString());
}

void setLocalOffsetProvider(LocalOffsetProvider p)
{
    // The assignment takes no lock, so it belongs before other threads start converting dates.
    provider() = std::move(p);
}

int localOffsetSeconds(const DateTime &localValue)
{
    const auto &p = provider();
    return p ? p(localValue) : systemOffset(localValue);
}

DateTime utcToLocal(const DateTime &utc)
{
    // Two passes find the offset in force at the local result, also next to a DST change.
    const qint64 first = utc.ticks() + localOffsetSeconds(DateTime(utc.ticks(), DateTime::Kind::Local)) * DateTime::TicksPerSecond;
    // Say the offset goes from -5 to -4 hours at 02:00 local. For 05:00 UTC the first pass asks
    // about 05:00, gets -4 and lands on 01:00; the second asks about 01:00, gets -5 and gives the
    // right 00:00.
    const qint64 second = utc.ticks() + localOffsetSeconds(DateTime(first, DateTime::Kind::Local)) * DateTime::TicksPerSecond;
    return DateTime(second, DateTime::Kind::Local);
}

} // namespace records
