#pragma once

#include "records/Records.h"

namespace data {
class GenericDataManagement;
}

namespace steps {

struct Walk;

// How the step screen names the patient: "APELLIDO, NOMBRE", each part in capitals without
// surrounding blanks, whatever the patient kind and however long.
QString nombrePaciente(const records::Paciente &paciente);

// The walk's names for the screen, from the data service's records; empty where none is found.
data::GenericDataManagement *service();
QString nombrePaciente(const Walk &walk);
QString nombreSitio(qint32 idSitio);
records::Ref<records::AccesorioCuidado> accesorioActual(const Walk &walk);
QString nombreAccesorio(const Walk &walk);
// The patient's surname as the bearer events write it.
QString apellido(const Walk &walk);

} // namespace steps
