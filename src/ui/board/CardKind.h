#pragma once

#include "records/Codes.h"
#include "records/DateTime.h"

#include <QString>

// The kind of an "Activos" card, which decides its template, its buttons and its side effects.
namespace board {

enum class CardKind { Postergado, EnCurso, Inicial, Inactivo, FueraHorario };

// Due within this many minutes (strictly), a transfer not yet started may be started.
constexpr double kStartWindowMinutes = 16.0;

// How soon a transfer is due, in minutes with fractions; a time already past is negative.
inline double minutesUntilDue(const records::DateTime &when, const records::DateTime &now)
{
    return double(when.ticks() - now.ticks()) / double(60 * records::DateTime::TicksPerSecond);
}

// The rules in their order: postponed (17); started (above 1); otherwise by how soon it is due
// (a past time is due now) and whether an earlier card already took a place in the start order.
constexpr CardKind cardKind(qint32 idEstado, double minutesUntilDue, int startCounter)
{
    if (idEstado == records::codes::EstadoPausado)
        return CardKind::Postergado;
    if (idEstado > 1)
        return CardKind::EnCurso;
    if (minutesUntilDue < kStartWindowMinutes)
        return startCounter == 0 ? CardKind::Inicial : CardKind::Inactivo;
    return CardKind::FueraHorario;
}

// Every kind but the postponed one takes a place in the start order.
constexpr bool countsForStart(CardKind kind)
{
    return kind != CardKind::Postergado;
}

// The kind's code, kept as the card's tag: "P", "A", "S", "I" or "FH".
inline QString cardKindCode(CardKind kind)
{
    switch (kind) {
    case CardKind::Postergado: return QStringLiteral("P");
    case CardKind::EnCurso: return QStringLiteral("A");
    case CardKind::Inicial: return QStringLiteral("S");
    case CardKind::Inactivo: return QStringLiteral("I");
    case CardKind::FueraHorario: break;
    }
    return QStringLiteral("FH");
}

} // namespace board
