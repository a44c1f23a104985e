#include "ui/steps/StepNames.h"

namespace steps {

QString mayusculas(const records::Text &text)
{
    return text.value_or(QString()).trimmed().toUpper();
}

QString nombrePaciente(const records::Paciente &paciente)
{
    return mayusculas(paciente.apellido) + QStringLiteral(", ") + mayusculas(paciente.nombre);
}

} // namespace steps
