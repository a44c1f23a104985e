#pragma once

#include "ui/steps/StepTable.h"

namespace kit {
class Panel;
}

class PasosManagement;

// The detail panel "Traslado" that each step panel carries: the transfer in progress, and the
// sections the step is about standing out.
class DetailPanel {
public:
    explicit DetailPanel(PasosManagement &pasos);

    void populateTraslado(kit::Panel *pnl);
    // The four step panels at once, as every step refreshes them.
    void populateAll();
    // The sections of the step on screen stand out on the four step panels; the others do not.
    void highlight(const steps::Highlights &h);

    void setMedioTransporte(kit::Panel *pnl, bool estado);
    void setCuidadosAccesorios(kit::Panel *pnl, bool estado);
    void setOrigen(kit::Panel *pnl, bool estado);
    void setDestino(kit::Panel *pnl, bool estado);
    void setPaciente(kit::Panel *pnl, bool estado);

private:
    PasosManagement &m_pasos;
};
