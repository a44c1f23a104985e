#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <functional>
#include <optional>
#include <string_view>

namespace records {

// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01T00:00:00, with the
// zone kind the value came with. Comparisons (<, >) look at the ticks alone; == also needs the
// same kind, so a cache round trip can be checked exactly.
class DateTime {
public:
    enum class Kind : quint8 { Unspecified, Utc, Local };

    static constexpr qint64 TicksPerSecond = 10'000'000;
    static constexpr qint64 TicksPerDay = 86'400 * TicksPerSecond;

    constexpr DateTime() = default;
    constexpr DateTime(qint64 ticks, Kind kind) : m_ticks(ticks), m_kind(kind) {}

    // fraction is in ticks (0 .. 9'999'999).
    static DateTime fromParts(int year, int month, int day, int hour, int minute, int second,
                              int fraction = 0, Kind kind = Kind::Unspecified);
    // Takes the QDateTime's own wall-clock date and time; milliseconds only.
    static DateTime fromQDateTime(const QDateTime &value, Kind kind);

    constexpr qint64 ticks() const { return m_ticks; }
    constexpr Kind kind() const { return m_kind; }
    QDate date() const;
    QTime time() const;              // to the millisecond
    int fraction() const;            // ticks within the second
    DateTime addTicks(qint64 ticks) const { return DateTime(m_ticks + ticks, m_kind); }
    DateTime addSeconds(double seconds) const;
    double daysTo(const DateTime &later) const; // plain difference of the clock values, in days

    // ISO 8601 as the wire form writes it: fraction only when non-zero (trailing zeros removed),
    // then nothing / "Z" / the local offset "+hh:mm".
    QString toIso() const;
    // Parses the wire form; an offset is converted to local time (kind Local). Returns nothing on
    // malformed text.
    static std::optional<DateTime> fromIso(QStringView text);
    static std::optional<DateTime> fromIso(std::string_view utf8);
    // Change stamp "yyyy-MM-ddTHH:mm:ss.fff", fraction cut, never rounded; no zone.
    QString toStamp() const;
    // "dd/MM", "HH:mm" and the like, culture independent.
    QString format(QStringView pattern) const;

    friend constexpr bool operator==(const DateTime &a, const DateTime &b)
    { return a.m_ticks == b.m_ticks && a.m_kind == b.m_kind; }
    friend constexpr std::strong_ordering operator<=>(const DateTime &a, const DateTime &b)
    { return a.m_ticks <=> b.m_ticks; }

private:
    qint64 m_ticks = 0;
    Kind m_kind = Kind::Unspecified;
};

// The device's offset from UTC, in seconds, for a local wall-clock value. The platform's clock
// installs it; by default it asks the system time zone.
using LocalOffsetProvider = std::function<int(const DateTime &localValue)>;
void setLocalOffsetProvider(LocalOffsetProvider provider); // empty restores the default
int localOffsetSeconds(const DateTime &localValue);
// Converts a UTC instant to the device's local wall-clock time.
DateTime utcToLocal(const DateTime &utc);

} // namespace records
