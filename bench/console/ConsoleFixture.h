#pragma once

// Hospitals for the console's benchmarks: a busy day (50 bearers, 500 transfers, or as many as asked, scheduled today
// with their destinations, accessories, notes and messages) and the same service with no data.

#include <QString>

namespace service {
class Hospital;
}

namespace consolebench {

inline constexpr int Bearers = 50;
inline constexpr int Transfers = 500;

void fillBusyDay(service::Hospital &hospital, int transfers = Transfers);
// No bearers, transfers or messages: the supervisor who logs in and the catalogue stay.
void emptyDay(service::Hospital &hospital);

} // namespace consolebench
