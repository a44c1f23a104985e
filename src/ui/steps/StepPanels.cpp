// The step screen's element tree: the names are the ones the step screen's code and the scenarios use.
#include "ui/steps/StepPanels.h"
#include "ui/steps/CodeChecks.h"
#include "ui/steps/DelayAndFinish.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/SkippedReadings.h"
#include "ui/transfer/ReasonFields.h"
#include "ui/steps/StepColors.h"

#include "ui/transfer/TrasladoPanel.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

// Adds a button under the parent and returns a pointer the caller may drop, since the element tree
// keeps the button. The action is bound under the name "PasosManagement." plus the handler,
// whichever part really runs it: btnNoLecturaClick is bound as "PasosManagement.btnNoLecturaClick"
// although the call goes to skips().
kit::Button *button(kit::Element *parent, const QString &name, const QString &caption, const QString &handler,
                    std::function<void()> action, const QColor &fill = {})
{
    auto *b = parent->add<kit::Button>(name);
    b->setCaption(caption);
    // A default QColor is invalid, so a button created without a fill gets no "Image" child at
    // all. Code that looks for that child must expect it to be absent on such buttons, the VOLVER
    // ones for instance.
    if (fill.isValid())
        b->add<kit::Image>(QStringLiteral("Image"), QString(), fill);
    b->bind(QStringLiteral("PasosManagement.") + handler, std::move(action));
    return b;
}

// A confirmation: what was confirmed under "pnlElementos" (its title and the element's name).
kit::Panel *confirmation(kit::Element *root, const QString &name, const QString &heading, const QString &sprite,
                         const QColor &tint)
{
    auto *panel = root->add<kit::Panel>(name);
    // Starts hidden, because a confirmation appears only once a step has been confirmed.
    panel->hide();
    panel->add<kit::Label>(QStringLiteral("lblTitulo"), heading);
    auto *elementos = panel->add<kit::Panel>(QStringLiteral("pnlElementos"));
    auto *title = elementos->add<kit::Image>(QStringLiteral("imgTitle"), sprite, tint);
    // This label and "lblElemento" get no text here, since both depend on the step confirmed. Only
    // the heading, the picture and its tint are fixed for each of the two panels.
    title->add<kit::Label>(QStringLiteral("Title"));
    elementos->add<kit::Label>(QStringLiteral("lblElemento"));
    return panel;
}

} // namespace

// Shared start of the panels that show the transfer's details: created hidden under the root, with
// the detail panel added before the caller's own elements. The confirmation panels do not go
// through here and so carry no details.
kit::Panel *StepPanels::addStepPanel(const QString &name)
{
    auto *panel = m_root->add<kit::Panel>(name);
    panel->hide();
    transfer::addTrasladoPanel(*panel);
    return panel;
}

// The root has to exist before build runs, as every panel is added under it.
StepPanels::StepPanels(PasosManagement &pasos) : m_root(std::make_unique<kit::Panel>(QStringLiteral("PasosManagement")))
{
    build(pasos);
}

// Defined here and not in the header, where kit::Element is only declared: destroying the
// unique_ptr needs the complete type.
StepPanels::~StepPanels() = default;

kit::Element *StepPanels::root() const
{
    return m_root.get();
}

// pnlDemorar and pnlDemorado are built with a detail panel too but are not in this array, so a
// loop over it does not reach them.
std::array<kit::Panel *, 4> StepPanels::stepPanels() const
{
    return {m_pnlPaso, m_pnlCancelar, m_pnlFinalizadoCancelado, m_pnlNoLectura};
}

// Runs once, from the constructor, and fills the panel, label, button and field pointers. The
// actions capture pasos by reference, so it must outlive the tree. They ask it for checks(),
// sequencer(), skips() or ends() only when a button is pressed, so building the tree uses none of
// those parts.
void StepPanels::build(PasosManagement &pasos)
{
    // The step itself: what to do, what to find, and the buttons a thumb reaches.
    m_pnlPaso = addStepPanel(QStringLiteral("pnlPaso"));
    // The five labels start without text because their content changes with the step or with the
    // time. Their pointers are kept so that the rest of the screen can fill them.
    m_lblAccion = m_pnlPaso->add<kit::Label>(QStringLiteral("lblAccion"));
    m_lblLea = m_pnlPaso->add<kit::Label>(QStringLiteral("lblLea"));
    m_lblTitleElemento = m_pnlPaso->add<kit::Label>(QStringLiteral("lblTitleElemento"));
    m_lblElemento = m_pnlPaso->add<kit::Label>(QStringLiteral("lblElemento"));
    m_lblTiempo = m_pnlPaso->add<kit::Label>(QStringLiteral("lblTiempo"));
    // A transfer assigned during the walk: a banner over the step, until tapped.
    m_btnNuevoTraslado = button(
        m_pnlPaso, QStringLiteral("btnNuevoTraslado"), QStringLiteral("Nuevo traslado asignado"),
        QStringLiteral("btnNuevoTrasladoClick"), [&pasos] { pasos.btnNuevoTrasladoClick(); }, StepColors::colorAviso);
    // Hidden until there is a new transfer to announce, while the rest of pnlPaso is laid out
    // around it.
    m_btnNuevoTraslado->hide();
    m_pnlNoCode = m_pnlPaso->add<kit::Panel>(QStringLiteral("pnlNoCode"));
    // The message tells the bearer to press SIGUIENTE, which is the caption of btnProximo below.
    // Changing one text means changing the other.
    m_pnlNoCode->add<kit::Label>(QStringLiteral("lblNoCode"),
                               QStringLiteral("Este lugar no tiene código para leer: al llegar, presione SIGUIENTE."));
    m_pnlNoCode->hide();
    m_btnLeer = button(
        m_pnlPaso, QStringLiteral("btnLeer"), QStringLiteral("LEER CÓDIGO"), QStringLiteral("btnLeerClick"),
        [&pasos] { pasos.checks().btnLeerClick(); }, StepColors::colorLeer);
    // The pointer is kept because the button is switched from outside: showPendingConfirmation,
    // for one, makes it interactable again after a restart.
    m_btnProximo = button(
        m_pnlPaso, QStringLiteral("btnProximo"), QStringLiteral("SIGUIENTE"), QStringLiteral("btnProximoClick"),
        [&pasos] { pasos.sequencer().btnProximoClick(); }, StepColors::colorLibre);
    m_btnNoLectura = button(
        m_pnlPaso, QStringLiteral("btnNoLectura"), QStringLiteral("SIN LECTURA"), QStringLiteral("btnNoLecturaClick"),
        [&pasos] { pasos.skips().btnNoLecturaClick(); }, StepColors::colorSuave);
    // The delay and cancel buttons are not kept in members, so they can be reached only through
    // their names in the tree.
    button(m_pnlPaso, QStringLiteral("btnDemorar"), QStringLiteral("DEMORAR"), QStringLiteral("btnDemorarClick"),
           [&pasos] { pasos.ends().btnDemorarClick(); }, StepColors::colorSuave);
    button(m_pnlPaso, QStringLiteral("btnCancelar"), QStringLiteral("CANCELAR"), QStringLiteral("btnCancelarClick"),
           [&pasos] { pasos.ends().btnCancelarClick(); }, StepColors::colorSuave);

    // The confirmations, over the step until "next".
    m_pnlLecturaCorrecta = confirmation(m_root.get(), QStringLiteral("pnlLecturaCorrecta"),
                                      QStringLiteral("LECTURA CORRECTA"), QStringLiteral("ok"), StepColors::colorLibre);
    // Both confirmations have the same inner element names, so code that fills one can fill the
    // other. They differ in heading, picture and colour.
    m_pnlLecturaSalteada = confirmation(m_root.get(), QStringLiteral("pnlLecturaSalteada"),
                                      QStringLiteral("LECTURA SALTEADA"), QStringLiteral("warning"),
                                      StepColors::colorSalteado);

    // Skipping a reading with a reason.
    m_pnlNoLectura = addStepPanel(QStringLiteral("pnlNoLectura"));
    // "lblTitulo", "btnVolver" and "btnAceptar" occur in several panels. A search by name must
    // start from the panel meant, not from the root, or it may find another panel's element.
    m_pnlNoLectura->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué no puede leer el código?"));
    m_lblTipoCodigo = m_pnlNoLectura->add<kit::Label>(QStringLiteral("lblTipoCodigo"));
    // The input field is kept apart from the one for cancelling, so the reason typed for a skipped
    // reading and the reason for a cancellation never share a field.
    m_txtMotivoNoLectura = transfer::addReasonFields(*m_pnlNoLectura);
    button(m_pnlNoLectura, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"), QStringLiteral("btnVolverNoLectura"),
           [&pasos] { pasos.skips().btnVolverNoLectura(); });
    button(m_pnlNoLectura, QStringLiteral("btnAceptar"), QStringLiteral("SALTEAR LECTURA"),
           QStringLiteral("btnContinuarNoLectura"), [&pasos] { pasos.skips().btnContinuarNoLectura(); });

    // Delaying, and the delay under way.
    m_pnlDemorar = addStepPanel(QStringLiteral("pnlDemorar"));
    m_pnlDemorar->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué se demora el traslado?"));
    // The returned field is not kept here, unlike for skipping and cancelling: the reason for a
    // delay has to be read through pnlDemorar.
    transfer::addReasonFields(*m_pnlDemorar);
    button(m_pnlDemorar, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"), QStringLiteral("btnDemorarVolver"),
           [&pasos] { pasos.ends().btnDemorarVolver(); });
    button(m_pnlDemorar, QStringLiteral("btnAceptar"), QStringLiteral("DEMORAR"), QStringLiteral("btnDemorarOk"),
           [&pasos] { pasos.ends().btnDemorarOk(); }, StepColors::colorSalteado);
    m_pnlDemorado = addStepPanel(QStringLiteral("pnlDemorado"));
    m_pnlDemorado->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("TRASLADO DEMORADO"));
    // A label in spite of its "txt" prefix, so it shows text and takes no input. It stays empty
    // here.
    m_pnlDemorado->add<kit::Label>(QStringLiteral("txtDemora"));
    button(m_pnlDemorado, QStringLiteral("btnTerminarDemora"), QStringLiteral("TERMINAR DEMORA"),
           QStringLiteral("btnTerminarDemora"), [&pasos] { pasos.ends().btnTerminarDemora(); }, StepColors::colorLibre);

    // Cancelling with a reason.
    m_pnlCancelar = addStepPanel(QStringLiteral("pnlCancelar"));
    m_pnlCancelar->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué cancela el traslado?"));
    m_txtMotivo = transfer::addReasonFields(*m_pnlCancelar);
    button(m_pnlCancelar, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"),
           QStringLiteral("btnVolverCancelarClick"), [&pasos] { pasos.ends().btnVolverCancelarClick(); });
    // The button in pnlPaso with the caption CANCELAR calls btnCancelarClick, and this one calls
    // btnConfirmarCancelar. The two steps keep a single tap on the step panel from being the
    // confirmation.
    button(
        m_pnlCancelar, QStringLiteral("btnAceptar"), QStringLiteral("CANCELAR TRASLADO"),
        QStringLiteral("btnConfirmarCancelar"), [&pasos] { pasos.ends().btnConfirmarCancelar(); },
        StepColors::colorCancelado);

    // The end, finished or cancelled.
    m_pnlFinalizadoCancelado = addStepPanel(QStringLiteral("pnlFinalizadoCancelado"));
    // The pictures and labels for both endings are added, and build hides neither of them. Which
    // pair applies has to be settled when the panel is shown.
    m_pnlFinalizadoCancelado->add<kit::Image>(QStringLiteral("imgFinalizado"), QStringLiteral("realizado"),
                                            StepColors::colorLibre);
    m_pnlFinalizadoCancelado->add<kit::Label>(QStringLiteral("lblFinalizado"), QStringLiteral("TRASLADO FINALIZADO"));
    m_pnlFinalizadoCancelado->add<kit::Image>(QStringLiteral("imgCancelado"), QStringLiteral("cancel"),
                                            StepColors::colorCancelado);
    m_pnlFinalizadoCancelado->add<kit::Label>(QStringLiteral("lblCancelado"), QStringLiteral("TRASLADO CANCELADO"));
    // One button serves both endings, so btnTerminar is called after a finished transfer as well
    // as after a cancelled one.
    button(m_pnlFinalizadoCancelado, QStringLiteral("btnTerminar"), QStringLiteral("VOLVER A MIS TRASLADOS"),
           QStringLiteral("btnTerminar"), [&pasos] { pasos.ends().btnTerminar(); }, StepColors::colorLeer);
}
