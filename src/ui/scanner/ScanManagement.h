#pragma once

#include "platform/Registered.h"
#include "platform/Services.h"

namespace kit {
class Registry;
}

// The camera code reader. For now it only offers the way back that the title button uses in the
// menus "scan" and "scanmanual"; the reader itself comes later. Virtual so a test can stand in.
class ScanManagement : public platform::Registered<ScanManagement> {
public:
    ScanManagement(platform::Services &services, kit::Registry &registry);
    virtual ~ScanManagement();

    virtual void backManual();

protected:
    platform::Services &m_services;
    kit::Registry &m_registry;
};
