#pragma once

#include "UpdateComponent.h"

#include <QtGlobal>
#include <optional>

namespace server {

// The transfer whose state a queued write sets, for the three writes that do:
// "PUT /Traslados/{id}", "PUT /Traslados/UpdateDestino/{id}" and "POST /TrasladosPausados" with
// the transfer's `idTraslado` in its payload. Nothing for any other write.
std::optional<qint32> transferStateOf(const UpdateComponent &write);

} // namespace server
