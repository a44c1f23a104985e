#pragma once

#include "data/ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "records/Records.h"
#include "ui/shell/StepScreen.h"

#include <memory>
#include <vector>

namespace kit {
class Registry;
class Element;
} // namespace kit

namespace shell {
class MenuBack;
}
namespace store {
class Storage;
}

class CodeChecks;
class DelayAndFinish;
class DetailPanel;
class PasosSequencer;
class SkippedReadings;
class StepPanels;
class TransferClock;

// The step screen: walks the bearer through the transfer in progress, from the means of transport
// to the end, one reading at a time. It is made of parts of one purpose each (its panels, the
// sequencer that holds the walk, the code checks, the skipped readings, the delay, cancel and
// finish, the detail panel), which meet here. The board meets it as shell::StepScreen, and its
// title button goes back from the step screen's menus through the backs registered here.
class PasosManagement : public platform::Registered<PasosManagement>, public data::StepCalls, public shell::StepScreen {
public:
    PasosManagement(platform::Services &services, kit::Registry &registry, store::Storage *storage = nullptr);
    ~PasosManagement() override;

    // What the board asks (shell::StepScreen) and what the data service answers (data::StepCalls).
    void init(bool quiet) override;
    records::Ref<records::Traslado> getTrasladoActual() const override;
    bool isShown() const override;
    void showNuevoTraslado() override;
    // The session ends (logout): every panel of the step screen closes, nothing is written.
    void closeAll() override;
    // The service says the transfer walked has ended (cancelled or reassigned at the console):
    // the walk closes as at a logout, nothing written, and its clock is forgotten.
    void closeWalk() override;
    void onTerminarDemoraOk(qint32 idEstado) override;
    void onTerminarDemoraSinPausa() override;

    // The banner of a transfer assigned while the bearer walks stays until tapped.
    void btnNuevoTrasladoClick();

    // The parts.
    kit::Element *root() const;
    StepPanels &panels() const { return *m_panels; }
    PasosSequencer &sequencer() const { return *m_sequencer; }
    CodeChecks &checks() const { return *m_checks; }
    SkippedReadings &skips() const { return *m_skips; }
    DelayAndFinish &ends() const { return *m_ends; }
    DetailPanel &detail() const { return *m_detail; }
    TransferClock &clock() const { return *m_clock; }
    platform::Services &services() const { return m_services; }

private:
    platform::Services &m_services;
    kit::Registry &m_registry;
    std::unique_ptr<StepPanels> m_panels;
    std::unique_ptr<TransferClock> m_clock;
    std::unique_ptr<DetailPanel> m_detail;
    std::unique_ptr<PasosSequencer> m_sequencer;
    std::unique_ptr<CodeChecks> m_checks;
    std::unique_ptr<SkippedReadings> m_skips;
    std::unique_ptr<DelayAndFinish> m_ends;
    std::vector<std::unique_ptr<shell::MenuBack>> m_backs;
};
