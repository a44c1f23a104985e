#include "PasosManagement.h"

PasosManagement::PasosManagement(platform::Services &services, kit::Registry &registry)
    : m_services(services), m_registry(registry)
{
}

PasosManagement::~PasosManagement() = default;

void PasosManagement::init(bool) {}

void PasosManagement::btnVolverClick() {}

void PasosManagement::btnVolverCancelarClick() {}

void PasosManagement::btnTerminar() {}

void PasosManagement::btnVolverNoLectura() {}
