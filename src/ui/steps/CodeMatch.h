#pragma once

#include "records/Records.h"

// How a read or typed code is compared with what the step expects.
namespace steps {

// A printed code of a site, a means of transport or an accessory: equal once both are in capitals
// without surrounding blanks. An expected code that is empty never matches.
bool codigoCoincide(const QString &leido, const records::Text &esperado);
// A wristband: the admission number anywhere in the code, failing that the document number. A
// number that is absent or blank never matches.
bool pulseraCoincide(const QString &leido, const records::Paciente &paciente);

} // namespace steps
