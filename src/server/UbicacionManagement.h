#pragma once

#include "platform/Registered.h"

namespace server {

// Registers its process-wide instance and holds nothing else.
class UbicacionManagement : public platform::Registered<UbicacionManagement> {
};

} // namespace server
