/*
 * Turns a transfer's card into one line of speech. Patient names are cleaned through spokenName()
 * first, and the caller puts the result into the card that spokenSummary() joins. Nothing is kept
 * between calls.
 */
#include "ui/transfer/SpokenSummary.h"

#include "records/Codes.h"

#include <QStringList>

namespace transfer {

QString spokenName(const records::Text &name)
{
    // simplified() also shrinks inner runs of whitespace to one blank.
    return name.value_or(QString()).simplified();
}

QString spokenPatient(const records::Paciente &paciente)
{
    const QString surname = spokenName(paciente.apellido);
    if (paciente.tipoPaciente.value_or(QString()) != records::codes::PacientePersona)
        return surname;
    // The trim removes the blank that the join leaves when either half is empty.
    return QStringList{surname, spokenName(paciente.nombre)}.join(u' ').trimmed();
}

QString spokenSummary(const SpokenCard &card)
{
    QStringList parts;
    if (!card.state.isEmpty())
        parts << card.state;
    if (card.urgent)
        parts << QStringLiteral("Urgente");
    if (!card.patient.isEmpty())
        parts << card.patient;
    // Both sites go through one arg() call, so a "%1" or "%2" inside a stored name is not replaced
    // in turn.
    if (!card.from.isEmpty() && !card.to.isEmpty())
        parts << QStringLiteral("de %1 a %2").arg(card.from, card.to);
    else if (!card.from.isEmpty())
        parts << QStringLiteral("desde ") + card.from;
    else if (!card.to.isEmpty())
        parts << QStringLiteral("a ") + card.to;
    if (!card.time.isEmpty())
        parts << card.time;
    return parts.join(QStringLiteral(", "));
}

} // namespace transfer
