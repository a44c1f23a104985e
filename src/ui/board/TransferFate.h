#pragma once

#include "records/Codes.h"
#include "records/Records.h"

#include <QString>
#include <optional>

namespace board {

// Why a transfer the bearer holds in progress has ended, by the service's record of it, in the
// bearer's words; none while it is still open and theirs. No record: it has left the bearer's
// transfers without the service saying where.
inline std::optional<QString> endedByService(const records::Traslado *record, qint32 bearer)
{
    using namespace records::codes;
    if (!record)
        return QStringLiteral("El traslado ya no está disponible");
    if (record->idEstado == EstadoServidor11)
        return QStringLiteral("El traslado fue cancelado por la consola");
    if (record->idUsuarioCamillero != bearer)
        return QStringLiteral("El traslado fue reasignado");
    if (!isActiveState(record->idEstado))
        return QStringLiteral("El traslado ya fue cerrado");
    return std::nullopt;
}

} // namespace board
