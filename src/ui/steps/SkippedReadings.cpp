// Skipped readings: a reading the bearer cannot make counts as confirmed once a reason is given.
#include "ui/steps/SkippedReadings.h"

#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/StepPanels.h"
#include "ui/steps/StepTable.h"
#include "ui/transfer/ReasonFields.h"

#include "data/GenericDataManagement.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

using namespace records;

namespace {

void setMenu(const QString &name)
{
    if (auto *menu = shell::BoardShell::current())
        menu->setMenuActual(name);
}

} // namespace

SkippedReadings::SkippedReadings(PasosManagement &pasos) : m_pasos(pasos) {}

void SkippedReadings::btnNoLecturaClick()
{
    StepPanels &ui = m_pasos.panels();
    setMenu(QStringLiteral("sincodigo"));
    ui.txtMotivoNoLectura()->setText(QString());
    if (const steps::StepRow *row = steps::stepRow(m_pasos.sequencer().walk()._queEscanear))
        ui.lblTipoCodigo()->setText(row->tipoCodigo.toString());
    if (auto *gdm = data::GenericDataManagement::Instance())
        transfer::fillReasons(*ui.pnlNoLectura(), gdm->getMotivos(codes::ClaseNoLectura));
    ui.pnlNoLectura()->show();
    ui.txtMotivoNoLectura()->focus();
}

void SkippedReadings::btnContinuarNoLectura()
{
    StepPanels &ui = m_pasos.panels();
    PasosSequencer &sequencer = m_pasos.sequencer();
    const auto reason = transfer::takeReason(*ui.pnlNoLectura());
    if (!reason) {
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Motivo"),
                                      QStringLiteral("Debe ingresar un motivo para saltear la lectura de ")
                                          + ui.lblTipoCodigo()->text());
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    const steps::StepRow *row = steps::stepRow(sequencer.walk()._queEscanear);
    const qint32 kind = row ? row->skipKind : 0;
    if (const auto confirmation = row ? sequencer.confirmar() : std::nullopt)
        sequencer.showConfirmation(ui.pnlLecturaSalteada(), *confirmation);
    sequencer.reglaAnonimo();
    setMenu(QStringLiteral("paso"));
    sequencer.recordObservation(kind, *reason);
    ui.pnlNoLectura()->hide();
}

void SkippedReadings::btnVolverNoLectura()
{
    setMenu(QStringLiteral("paso"));
    m_pasos.panels().pnlNoLectura()->hide();
}
