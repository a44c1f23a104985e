#pragma once

#include "platform/Registered.h"
#include "platform/Services.h"

namespace kit {
class Registry;
}

// The step screen that walks the transfer in progress. For now it only offers the entry points
// the board's title button and cards call; the walk itself comes later. The operations are
// virtual so a test can stand in for the step screen and see what the board asked of it.
class PasosManagement : public platform::Registered<PasosManagement> {
public:
    PasosManagement(platform::Services &services, kit::Registry &registry);
    virtual ~PasosManagement();

    // Prepares the step screen for the board's transfer in progress; shown unless quiet.
    virtual void init(bool quiet);
    virtual void btnVolverClick();
    virtual void btnVolverCancelarClick();
    virtual void btnTerminar();
    virtual void btnVolverNoLectura();

protected:
    platform::Services &m_services;
    kit::Registry &m_registry;
};
