/*
 * Derives age texts and day counts from the fractional day difference that daysTo gives, while the
 * birthday test compares calendar fields instead.
 */
#include "Age.h"

#include <cmath>

namespace records {

QString elapsedYearsText(const OptDateTime &birth, const DateTime &now)
{
    if (!birth)
        return QStringLiteral("Edad desconocida");
    const double days = birth->daysTo(now);
    // The thresholds are on months of 30.5 days, not on calendar months.
    const double months = days / 30.5;
    // 30 days is 0.98 months and gives "30 días"; 31 days gives "1 mes". A birth later than now
    // also lands here, with a negative count.
    if (months < 1) {
        const auto n = qint64(std::floor(days));
        return QString::number(n) + (n == 1 ? QStringLiteral(" día") : QStringLiteral(" días"));
    }
    // The limit is 701.5 days: 701 days gives "22 meses", 702 already goes to the years.
    if (months <= 23) {
        const auto n = qint64(std::floor(months));
        return QString::number(n) + (n == 1 ? QStringLiteral(" mes") : QStringLiteral(" meses"));
    }
    return QString::number(qint64(std::floor(days / 365.25))) + QStringLiteral(" años");
}

bool isBirthDay(const OptDateTime &birth, const DateTime &now)
{
    if (!birth)
        return false;
    const QDate b = birth->date();
    const QDate n = now.date();
    return b.day() == n.day() && b.month() == n.month();
}

qint32 elapsedDays(const DateTime &from, const DateTime &now)
{
    // Counts full 24-hour spans, not midnights: 23:00 to 01:00 the next day is 0.
    return qint32(std::trunc(from.daysTo(now)));
}

} // namespace records
