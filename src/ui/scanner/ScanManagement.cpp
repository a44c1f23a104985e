#include "ScanManagement.h"

ScanManagement::ScanManagement(platform::Services &services, kit::Registry &registry)
    : m_services(services), m_registry(registry)
{
}

ScanManagement::~ScanManagement() = default;

void ScanManagement::backManual() {}
