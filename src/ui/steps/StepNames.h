#pragma once

#include "records/Records.h"

// How the step screen names the things it asks for.
namespace steps {

// Upper case without surrounding blanks; a missing text counts as empty.
QString mayusculas(const records::Text &text);
// "APELLIDO, NOMBRE", each part in capitals without surrounding blanks, whatever the patient kind.
QString nombrePaciente(const records::Paciente &paciente);

} // namespace steps
