#include "ui/steps/StepNames.h"

#include "ui/transfer/TrasladoTexts.h"

namespace steps {

QString nombrePaciente(const records::Paciente &paciente)
{
    return transfer::upperTrim(paciente.apellido) + QStringLiteral(", ") + transfer::upperTrim(paciente.nombre);
}

} // namespace steps
