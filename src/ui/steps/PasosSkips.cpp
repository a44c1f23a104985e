// Skipped readings: a reading the bearer cannot make counts as confirmed once a reason is given.
#include "ui/steps/PasosManagement.h"
#include "ui/transfer/ReasonFields.h"

#include "data/GenericDataManagement.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

using namespace records;

// What the skip panel names, and the kind of the observation that records the reason.
struct Skip {
    // Matched against _queEscanear, so the names must be the ones Continuar uses.
    QStringView paso;
    QStringView tipoCodigo;
    qint32 kind;
};

// Needs a row for every step that can be read: without one, confirmar is not called and the step
// stays open. The patient readings after the origin share the kind of the way back, so the kind
// alone does not tell them apart.
constexpr Skip kSkips[] = {
    {u"MedioTransporte", u"MEDIO DE TRANSPORTE", codes::ObservacionMedioNoLeido},
    {u"AccesorioCuidado", u"ACCESORIO Y/O CUIDADO", codes::ObservacionAccesorioNoLeido},
    {u"Origen", u"ORIGEN", codes::ObservacionOrigenNoLeido},
    {u"Paciente", u"PULSERA DE PACIENTE", codes::ObservacionPacienteNoLeido},
    {u"Destino", u"DESTINO", codes::ObservacionDestinoNoLeido},
    {u"PacienteDestinoIn", u"PULSERA DE PACIENTE", codes::ObservacionRetornoNoLeido},
    {u"PacienteDestinoOut", u"PULSERA DE PACIENTE", codes::ObservacionRetornoNoLeido},
    {u"PacienteReturn", u"PULSERA DE PACIENTE", codes::ObservacionRetornoNoLeido},
    {u"Retorno", u"RETORNO", codes::ObservacionRetornoNoLeido},
    {u"PacienteEnd", u"PULSERA DE PACIENTE", codes::ObservacionRetornoNoLeido},
};

const Skip *skipOf(const QString &paso)
{
    for (const Skip &s : kSkips)
        if (s.paso == paso)
            return &s;
    return nullptr;
}

void setMenu(const QString &name)
{
    if (auto *menu = shell::BoardShell::current())
        menu->setMenuActual(name);
}

} // namespace

void PasosManagement::btnNoLecturaClick()
{
    setMenu(QStringLiteral("sincodigo"));
    txtMotivoNoLectura->setText(QString());
    if (const Skip *skip = skipOf(_queEscanear))
        lblTipoCodigo->setText(skip->tipoCodigo.toString());
    if (auto *gdm = service())
        transfer::fillReasons(*pnlNoLectura, gdm->getMotivos(codes::ClaseNoLectura));
    pnlNoLectura->show();
    txtMotivoNoLectura->focus();
}

void PasosManagement::btnContinuarNoLectura()
{
    const auto reason = transfer::takeReason(*pnlNoLectura);
    if (!reason) {
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Motivo"),
                                      QStringLiteral("Debe ingresar un motivo para saltear la lectura de ")
                                          + lblTipoCodigo->text());
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    const Skip *skip = skipOf(_queEscanear);
    const qint32 kind = skip ? skip->kind : 0;
    if (const auto confirmation = skip ? confirmar() : std::nullopt)
        showConfirmation(pnlLecturaSalteada, *confirmation);
    reglaAnonimo();
    setMenu(QStringLiteral("paso"));
    recordObservation(kind, *reason);
    pnlNoLectura->hide();
}

// Leaves the step and its flags untouched, so the bearer can still make the reading.
void PasosManagement::btnVolverNoLectura()
{
    setMenu(QStringLiteral("paso"));
    pnlNoLectura->hide();
}
