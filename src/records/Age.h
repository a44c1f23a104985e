#pragma once

// A patient's age as the cards show it and the birthday mark. Stored dates carry no zone and are
// compared with the device's local now as they stand.

#include "Records.h"

namespace records {

// "Edad desconocida", "n día(s)", "n mes(es)" or "n años" from the days elapsed since birth.
QString elapsedYearsText(const OptDateTime &birth, const DateTime &now);
// Same day and month as now; the year and the time of day do not count.
bool isBirthDay(const OptDateTime &birth, const DateTime &now);
// Whole days elapsed, truncated towards zero.
qint32 elapsedDays(const DateTime &from, const DateTime &now);

} // namespace records
