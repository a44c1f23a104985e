// The step screen's element tree: the names are the ones the step screen's code and the scenarios use.
#include "ui/steps/PasosManagement.h"
#include "ui/transfer/ReasonFields.h"
#include "ui/steps/StepColors.h"

#include "ui/transfer/TrasladoPanel.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

// Adds a button and binds its action under a "PasosManagement." name: handler "btnLeerClick"
// becomes "PasosManagement.btnLeerClick". The element's name and the handler's name are separate
// arguments and may differ, as with "btnAceptar" and "btnDemorarOk".
kit::Button *button(kit::Element *parent, const QString &name, const QString &caption, const QString &handler,
                    std::function<void()> action, const QColor &fill = {})
{
    auto *b = parent->add<kit::Button>(name);
    b->setCaption(caption);
    // A default QColor is invalid, so a button made without a fill gets no "Image" child.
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
    panel->hide();
    // This heading is fixed for the panel, while "Title" and "lblElemento" below start without
    // text and are filled at each confirmation.
    panel->add<kit::Label>(QStringLiteral("lblTitulo"), heading);
    auto *elementos = panel->add<kit::Panel>(QStringLiteral("pnlElementos"));
    // The nesting matters: showConfirmation looks the labels up as "pnlElementos/imgTitle/Title"
    // and "pnlElementos/lblElemento". Move or rename one of them and its text is silently skipped,
    // since a label not found is passed over there.
    auto *title = elementos->add<kit::Image>(QStringLiteral("imgTitle"), sprite, tint);
    title->add<kit::Label>(QStringLiteral("Title"));
    elementos->add<kit::Label>(QStringLiteral("lblElemento"));
    return panel;
}

} // namespace

// Makes a hidden panel under the root that also carries the transfer's details. The confirmations
// don't use it, as they show just the element confirmed.
kit::Panel *PasosManagement::addStepPanel(const QString &name)
{
    auto *panel = m_root->add<kit::Panel>(name);
    panel->hide();
    transfer::addTrasladoPanel(*panel);
    return panel;
}

// Creates the whole tree and fills the member pointers that the handlers use, so it has to run
// before any of them. Elements that later code changes directly are kept in members; others, such
// as "txtDemora" and the four elements of the end panel, are found by name.
void PasosManagement::build()
{
    // The step itself: what to do, what to find, and the buttons a thumb reaches.
    pnlPaso = addStepPanel(QStringLiteral("pnlPaso"));
    lblAccion = pnlPaso->add<kit::Label>(QStringLiteral("lblAccion"));
    lblLea = pnlPaso->add<kit::Label>(QStringLiteral("lblLea"));
    lblTitleElemento = pnlPaso->add<kit::Label>(QStringLiteral("lblTitleElemento"));
    lblElemento = pnlPaso->add<kit::Label>(QStringLiteral("lblElemento"));
    lblTiempo = pnlPaso->add<kit::Label>(QStringLiteral("lblTiempo"));
    // A transfer assigned during the walk: a banner over the step, until tapped.
    btnNuevoTraslado = button(pnlPaso, QStringLiteral("btnNuevoTraslado"), QStringLiteral("Nuevo traslado asignado"),
                              QStringLiteral("btnNuevoTrasladoClick"), [this] { btnNuevoTrasladoClick(); },
                              StepColors::colorAviso);
    // Stays hidden until showNuevoTraslado shows it. Tapping it or resetting the walk hides it
    // again.
    btnNuevoTraslado->hide();
    // Shown in place of a reading when the site has no code to read; showStep then enables
    // btnProximo so the bearer can confirm the arrival by hand.
    pnlNoCode = pnlPaso->add<kit::Panel>(QStringLiteral("pnlNoCode"));
    pnlNoCode->add<kit::Label>(QStringLiteral("lblNoCode"),
                               QStringLiteral("Este lugar no tiene código para leer: al llegar, presione SIGUIENTE."));
    pnlNoCode->hide();
    // This button and btnNoLectura are switched on and off together by setReadingButtons.
    // btnProximo is managed apart from them: it is disabled while a code is awaited and enabled
    // once the step is confirmed.
    btnLeer = button(pnlPaso, QStringLiteral("btnLeer"), QStringLiteral("LEER CÓDIGO"), QStringLiteral("btnLeerClick"),
                     [this] { btnLeerClick(); }, StepColors::colorLeer);
    btnProximo = button(pnlPaso, QStringLiteral("btnProximo"), QStringLiteral("SIGUIENTE"),
                        QStringLiteral("btnProximoClick"), [this] { btnProximoClick(); }, StepColors::colorLibre);
    btnNoLectura = button(pnlPaso, QStringLiteral("btnNoLectura"), QStringLiteral("SIN LECTURA"),
                          QStringLiteral("btnNoLecturaClick"), [this] { btnNoLecturaClick(); }, StepColors::colorSuave);
    // The pointers to this button and the next are not kept; pressing them is handled through the
    // bound actions.
    button(pnlPaso, QStringLiteral("btnDemorar"), QStringLiteral("DEMORAR"), QStringLiteral("btnDemorarClick"),
           [this] { btnDemorarClick(); }, StepColors::colorSuave);
    button(pnlPaso, QStringLiteral("btnCancelar"), QStringLiteral("CANCELAR"), QStringLiteral("btnCancelarClick"),
           [this] { btnCancelarClick(); }, StepColors::colorSuave);

    // The confirmations, over the step until "next".
    pnlLecturaCorrecta = confirmation(m_root.get(), QStringLiteral("pnlLecturaCorrecta"),
                                      QStringLiteral("LECTURA CORRECTA"), QStringLiteral("ok"), StepColors::colorLibre);
    // Built like the panel above, so showConfirmation can fill either one. btnProximoClick hides
    // both before it moves on.
    pnlLecturaSalteada = confirmation(m_root.get(), QStringLiteral("pnlLecturaSalteada"),
                                      QStringLiteral("LECTURA SALTEADA"), QStringLiteral("warning"),
                                      StepColors::colorSalteado);

    // Skipping a reading with a reason.
    pnlNoLectura = addStepPanel(QStringLiteral("pnlNoLectura"));
    pnlNoLectura->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué no puede leer el código?"));
    lblTipoCodigo = pnlNoLectura->add<kit::Label>(QStringLiteral("lblTipoCodigo"));
    // The field is kept in its own member because each reason panel has its own set of reason
    // fields.
    txtMotivoNoLectura = transfer::addReasonFields(*pnlNoLectura);
    // The names "btnVolver" and "btnAceptar" occur on three panels each, so a lookup by name has
    // to start from the right panel. The bound handler names are different and tell them apart.
    button(pnlNoLectura, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"), QStringLiteral("btnVolverNoLectura"),
           [this] { btnVolverNoLectura(); });
    button(pnlNoLectura, QStringLiteral("btnAceptar"), QStringLiteral("SALTEAR LECTURA"),
           QStringLiteral("btnContinuarNoLectura"), [this] { btnContinuarNoLectura(); });

    // Delaying, and the delay under way.
    pnlDemorar = addStepPanel(QStringLiteral("pnlDemorar"));
    pnlDemorar->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué se demora el traslado?"));
    // The returned field isn't kept: btnDemorarOk gets the reason from the panel itself through
    // takeReason.
    transfer::addReasonFields(*pnlDemorar);
    button(pnlDemorar, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"), QStringLiteral("btnDemorarVolver"),
           [this] { btnDemorarVolver(); });
    button(pnlDemorar, QStringLiteral("btnAceptar"), QStringLiteral("DEMORAR"), QStringLiteral("btnDemorarOk"),
           [this] { btnDemorarOk(); }, StepColors::colorSalteado);
    // Its being shown doubles as the sign that a delay is under way: onTerminarDemoraOk and
    // onTerminarDemoraSinPausa ignore an answer when it is hidden. Hiding it early would therefore
    // make a delay impossible to end from here.
    pnlDemorado = addStepPanel(QStringLiteral("pnlDemorado"));
    pnlDemorado->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("TRASLADO DEMORADO"));
    // Empty until btnDemorarOk writes the reason of the delay into it.
    pnlDemorado->add<kit::Label>(QStringLiteral("txtDemora"));
    button(pnlDemorado, QStringLiteral("btnTerminarDemora"), QStringLiteral("TERMINAR DEMORA"),
           QStringLiteral("btnTerminarDemora"), [this] { btnTerminarDemora(); }, StepColors::colorLibre);

    // Cancelling with a reason.
    pnlCancelar = addStepPanel(QStringLiteral("pnlCancelar"));
    pnlCancelar->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué cancela el traslado?"));
    // Kept, unlike the field of the delay panel, because btnCancelarClick clears and focuses it
    // and resetPasos empties it.
    txtMotivo = transfer::addReasonFields(*pnlCancelar);
    button(pnlCancelar, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"), QStringLiteral("btnVolverCancelarClick"),
           [this] { btnVolverCancelarClick(); });
    button(pnlCancelar, QStringLiteral("btnAceptar"), QStringLiteral("CANCELAR TRASLADO"),
           QStringLiteral("btnConfirmarCancelar"), [this] { btnConfirmarCancelar(); }, StepColors::colorCancelado);

    // The end, finished or cancelled.
    pnlFinalizadoCancelado = addStepPanel(QStringLiteral("pnlFinalizadoCancelado"));
    pnlFinalizadoCancelado->add<kit::Image>(QStringLiteral("imgFinalizado"), QStringLiteral("realizado"),
                                            StepColors::colorLibre);
    pnlFinalizadoCancelado->add<kit::Label>(QStringLiteral("lblFinalizado"), QStringLiteral("TRASLADO FINALIZADO"));
    pnlFinalizadoCancelado->add<kit::Image>(QStringLiteral("imgCancelado"), QStringLiteral("cancel"),
                                            StepColors::colorCancelado);
    pnlFinalizadoCancelado->add<kit::Label>(QStringLiteral("lblCancelado"), QStringLiteral("TRASLADO CANCELADO"));
    // Runs the same method as the title button does in the "terminar" menu, so both ways out clear
    // the walk and refresh the board.
    button(pnlFinalizadoCancelado, QStringLiteral("btnTerminar"), QStringLiteral("VOLVER A MIS TRASLADOS"),
           QStringLiteral("btnTerminar"), [this] { btnTerminar(); }, StepColors::colorLeer);
}
