#pragma once

#include "records/Records.h"

namespace steps {

// How the step screen names the patient: "APELLIDO, NOMBRE", each part in capitals without
// surrounding blanks, whatever the patient kind and however long.
QString nombrePaciente(const records::Paciente &paciente);

} // namespace steps
