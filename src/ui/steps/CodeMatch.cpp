/*
 * Brings both sides to capitals without surrounding blanks, then compares site, transport and
 * accessory codes whole and wristbands by content.
 */
#include "ui/steps/CodeMatch.h"

namespace steps {

namespace {

QString expected(const records::Text &text)
{
    return text.value_or(QString()).trimmed().toUpper();
}

} // namespace

bool codigoCoincide(const QString &leido, const records::Text &esperado)
{
    const QString codigo = expected(esperado);
    return !codigo.isEmpty() && leido.toUpper().trimmed() == codigo;
}

bool pulseraCoincide(const QString &leido, const records::Paciente &paciente)
{
    const QString codigo = leido.toUpper().trimmed();
    for (const records::Text *number : {&paciente.numeroAdmision, &paciente.documentoNumero}) {
        const QString n = expected(*number);
        // The empty check is needed because every text contains the empty one. Admission number
        // "4512" matches a wristband read as "HC-4512-A".
        if (!n.isEmpty() && codigo.contains(n))
            return true;
    }
    return false;
}

} // namespace steps
