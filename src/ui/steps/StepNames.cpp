/*
 * Joins surname and first name; the comma stays even if a part is empty.
 */
#include "ui/steps/StepNames.h"

#include "ui/board/TrasladoTexts.h"

namespace steps {

QString nombrePaciente(const records::Paciente &paciente)
{
    return board::upperTrim(paciente.apellido) + QStringLiteral(", ") + board::upperTrim(paciente.nombre);
}

} // namespace steps
