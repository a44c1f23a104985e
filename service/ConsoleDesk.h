#pragma once

// What the console works out for the dispatcher: who should take a transfer, and what has
// waited too long ("Requieren atención").

#include "ConsoleBoard.h"

namespace service {

class Contacts;

namespace console {

// The bearers, best first, each with its score and reasons, for a transfer from `origin`.
Json suggestions(Hospital &hospital, qint32 origin);

// Seconds a transfer of the type named may wait past its time before it must have started, and
// a walking bearer may go without a write. Settings of the service (table Ajustes), with
// defaults: URGENTE 10 min, the other types 30 min, a walking bearer 10 min.
struct Allowances {
    qint64 inicioUrgente = 600;
    qint64 inicio = 1800;
    qint64 silencio = 600;
};
qint64 setting(Hospital &hospital, const std::string &key, qint64 fallback);
void setSetting(Hospital &hospital, const std::string &key, qint64 value);
Json settings(Hospital &hospital);

// Transfers not started within their allowance or not assigned, and walking bearers silent past
// theirs, minus those acknowledged: [{clave, tipo, motivo, desde, idTraslado?, idUsuario}].
Json attention(Hospital &hospital, const Contacts &contacts);
void acknowledge(Hospital &hospital, const std::string &clave, qint32 byUser);

} // namespace console
} // namespace service
