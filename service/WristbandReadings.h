#pragma once

// How each wristband step of a walk was confirmed: scanned, typed or skipped. The phone writes
// the step's state (4, 14, 15, 12 or 16) either way; a code typed by hand is written just before
// it as a note ending with the typed-wristband mark, and a skipped reading just after it as a
// note of kind 3 or 6 (kind 6 after a state 7 is a skipped return, not a wristband). The service
// keeps one row per step (table LecturasPulsera) and each bearer's counts of the day as the
// writes come, so a day's counts are a lookup, not a walk through the day's history.

#include "Database.h"

#include "records/Records.h"

#include <map>

namespace service::wristband {

enum class Forma { Escaneada = 0, Tipeada = 1, Salteada = 2 };

bool isWristbandState(qint32 code);
bool isTypedWristbandNote(qint32 kind, const QString &text);
bool isSkipNote(qint32 kind);

// A bearer's state write that moved the transfer, just kept as history row `historyId`. A
// resume (the state restored after a pause) reads nothing.
void noteState(Database &db, qint64 historyId, const records::Traslado *before, const records::Traslado &after, qint64 at);
// A note just kept as history row `historyId`: a skip marks the reading that it follows.
void noteSkip(Database &db, qint64 historyId, const records::TrasladoObservacion &note);

struct Counts {
    int escaneadas = 0;
    int tipeadas = 0;
    int salteadas = 0;
    int total() const { return escaneadas + tipeadas + salteadas; }
    bool operator==(const Counts &) const = default;
};
// Each bearer's readings received in [from, to), from the readings themselves.
std::map<qint32, Counts> countsBetween(Database &db, qint64 from, qint64 to);
// Each bearer's readings of the day beginning at `dayStart` (local midnight), from the day's
// counts kept beside them (table PulserasDelDia): what the board's poll asks, a row per bearer.
std::map<qint32, Counts> countsOfDay(Database &db, qint64 dayStart);

} // namespace service::wristband
