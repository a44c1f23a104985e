#pragma once

#include "records/Records.h"

#include <QString>

// What a screen reader says of a transfer's card, in one breath and in the records' own case
// (capitals are spelt out letter by letter by some readers).
namespace transfer {

struct SpokenCard {
    QString state;   // "Postergado", "En curso", "Realizado", "Cancelado"; empty for a card not begun
    bool urgent = false;
    QString patient; // spokenPatient()
    QString from, to; // the leg the card shows, as the sites are stored; either may be empty
    QString time;    // "HH:mm"
};

// "Urgente, López María, de Habitación 204 a Rayos X, 20:41": the parts in that order, each left
// out when empty.
QString spokenSummary(const SpokenCard &card);

// Surname and name as stored for a person ("López María"), the surname alone for any other kind.
QString spokenPatient(const records::Paciente &paciente);

// A stored name without its surrounding blanks; a missing one is empty.
QString spokenName(const records::Text &name);

} // namespace transfer
