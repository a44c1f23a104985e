/*
 * Assembles the step screen from its parts and passes calls from the board and the data service on
 * to the part that handles them. The walk itself lives in the sequencer; what is kept here is the
 * parts, the title button's backs and the closing of the whole screen. closeAll hides the panels
 * before it empties the walk, and closeWalk builds on it for a transfer that has ended.
 */
#include "ui/steps/PasosManagement.h"

#include "ui/steps/CodeChecks.h"
#include "ui/steps/DelayAndFinish.h"
#include "ui/steps/DetailPanel.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/SkippedReadings.h"
#include "ui/steps/StepPanels.h"
#include "ui/steps/TransferClock.h"

#include "ui/kit/Button.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/shell/BoardShell.h"
#include "ui/shell/MenuBack.h"
#include "ui/shell/Scanner.h"

// The clock takes a label from the panels, so m_panels must be declared before m_clock in the
// class: members are initialised in declaration order, whatever the order written here.
PasosManagement::PasosManagement(platform::Services &services, kit::Registry &registry, store::Storage *storage)
    : m_services(services), m_registry(registry), m_panels(std::make_unique<StepPanels>(*this)),
      m_clock(std::make_unique<TransferClock>(services, storage, *m_panels->lblTiempo())),
      m_detail(std::make_unique<DetailPanel>(*this)), m_sequencer(std::make_unique<PasosSequencer>(*this)),
      m_checks(std::make_unique<CodeChecks>(*this)), m_skips(std::make_unique<SkippedReadings>(*this)),
      m_ends(std::make_unique<DelayAndFinish>(*this))
{
    m_registry.registerRoot(*m_panels->root());
    // The title button goes back from the step screen's menus.
    auto back = [this](const char *menu, std::function<void()> action) {
        // The backs are owned by m_backs and so last as long as the screen, whose parts their
        // actions use.
        m_backs.push_back(std::make_unique<shell::MenuBack>(QString::fromLatin1(menu), shell::MenuBack::Place::Walk,
                                                            std::move(action)));
    };
    back("paso", [this] {
        m_sequencer->btnVolverClick();
        if (auto *board = shell::BoardShell::current())
            board->setMenuActual(QStringLiteral("menu"));
    });
    back("cancelar", [this] { m_ends->btnVolverCancelarClick(); });
    back("demorar", [this] { m_sequencer->btnVolverClick(); });
    back("terminar", [this] { m_ends->btnTerminar(); });
    back("sincodigo", [this] { m_skips->btnVolverNoLectura(); });
}

// Defined here because the header only declares the parts, and unique_ptr needs the complete types
// to delete them.
PasosManagement::~PasosManagement() = default;

kit::Element *PasosManagement::root() const
{
    return m_panels->root();
}

void PasosManagement::init(bool quiet)
{
    m_sequencer->init(quiet);
}

records::Ref<records::Traslado> PasosManagement::getTrasladoActual() const
{
    return m_sequencer->walk()._traslado;
}

void PasosManagement::onTerminarDemoraOk(qint32 idEstado)
{
    m_ends->onTerminarDemoraOk(idEstado);
}

void PasosManagement::onTerminarDemoraSinPausa()
{
    m_ends->onTerminarDemoraSinPausa();
}

bool PasosManagement::isShown() const
{
    if (!root()->shown())
        return true; // the scanner opened from the step screen stands in for it
    const StepPanels &ui = *m_panels;
    for (const kit::Panel *panel : {ui.pnlPaso(), ui.pnlLecturaCorrecta(), ui.pnlLecturaSalteada(), ui.pnlDemorar(),
                                    ui.pnlDemorado(), ui.pnlCancelar(), ui.pnlFinalizadoCancelado(), ui.pnlNoLectura()})
        if (panel->shown())
            return true;
    return false;
}

// The id is taken first because closeAll drops the walked transfer. Zero stands for no transfer,
// and then no clock is forgotten.
void PasosManagement::closeWalk()
{
    const auto traslado = getTrasladoActual();
    const qint32 id = traslado ? traslado->idTraslado : 0;
    closeAll();
    if (id)
        m_clock->forget(id);
}

void PasosManagement::showNuevoTraslado()
{
    m_panels->btnNuevoTraslado()->show();
}

void PasosManagement::btnNuevoTrasladoClick()
{
    m_panels->btnNuevoTraslado()->hide();
}

void PasosManagement::closeAll()
{
    if (auto *scan = shell::Scanner::current())
        scan->closeAll();
    const StepPanels &ui = *m_panels;
    for (kit::Panel *panel : {ui.pnlPaso(), ui.pnlLecturaCorrecta(), ui.pnlLecturaSalteada(), ui.pnlDemorar(),
                              ui.pnlDemorado(), ui.pnlCancelar(), ui.pnlFinalizadoCancelado(), ui.pnlNoLectura(),
                              ui.pnlNoCode()})
        panel->hide();
    // isShown takes a hidden root for an open scanner, so leaving it hidden would make a closed
    // screen count as shown.
    root()->show();
    m_clock->stop();
    m_sequencer->close();
}
