/*
 * Adds up a bearer's points for a transfer and collects the reason for each part in Spanish.
 */
#include "Suggestion.h"

#include <algorithm>

namespace service::suggestion {

namespace {

// Each weight exceeds all that can follow it: 1000 > 500 + 60 + 29, 100 > 60 + 29, 60 > 30 + 29
// and 30 > 29. Changing one, or MaxIdleMinutes, means checking these sums again.
constexpr int Available = 1000;
constexpr int PerFreeSlot = 100; // for each open transfer fewer than FreeSlots
constexpr int FreeSlots = 5;
constexpr int SameSite = 60;
constexpr int SameType = 30;

QString openTransfers(int n)
{
    if (n == 0)
        return QStringLiteral("sin traslados abiertos");
    return n == 1 ? QStringLiteral("1 traslado abierto") : QStringLiteral("%1 traslados abiertos").arg(n);
}

} // namespace

// An available bearer with 2 open transfers, at the origin and idle for 10 minutes gets 1000 + 300
// + 60 + 10 = 1370.
Score score(const Bearer &b, const Transfer &t)
{
    Score s;
    if (b.activo && b.turnoActivo) {
        s.puntaje += Available;
        s.motivos << QStringLiteral("disponible");
    } else {
        s.motivos << (b.turnoActivo ? QStringLiteral("ocupado") : QStringLiteral("fuera de turno"));
    }
    // From five open transfers on this adds nothing, and never subtracts.
    s.puntaje += PerFreeSlot * std::max(0, FreeSlots - b.abiertos);
    s.motivos << openTransfers(b.abiertos);
    if (b.sitio && *b.sitio == t.sitioOrigen) {
        s.puntaje += SameSite;
        s.motivos << QStringLiteral("está en el origen");
    } else if (b.tipoSitio && *b.tipoSitio == t.tipoSitioOrigen) {
        s.puntaje += SameType;
        s.motivos << QStringLiteral("cerca: un sitio del mismo tipo");
    }
    if (b.enCurso) {
        s.motivos << QStringLiteral("en un traslado ahora");
    } else if (!b.ociosoSegundos) {
        s.puntaje += MaxIdleMinutes;
        s.motivos << QStringLiteral("sin actividad hoy");
    } else {
        const qint64 minutes = std::max<qint64>(0, *b.ociosoSegundos / 60);
        // Only the points are capped: 45 idle minutes add 29 but still read as 45.
        s.puntaje += int(std::min<qint64>(minutes, MaxIdleMinutes));
        s.motivos << QStringLiteral("libre hace %1 min").arg(minutes);
    }
    return s;
}

} // namespace service::suggestion
