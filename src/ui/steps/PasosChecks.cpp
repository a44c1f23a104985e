// The code checks: the read or typed text against the element the step expects.
#include "ui/steps/CodeMatch.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/scanner/ScanManagement.h"

namespace {

// Per expected reading: its handler, the scanner window's title and the mismatch message.
struct Check {
    // The step name, compared exactly with _queEscanear; it is the key of the table.
    QStringView paso;
    // A member pointer, so the table needs no object; btnLeerClick() applies it to the step screen
    // that opened the scanner.
    void (PasosManagement::*handler)(const QString &);
    QStringView ventana;
    QStringView mismatch;
};

// One row per step that can be confirmed by a reading. A new step needs a row here, a handler that
// passes the same name to leer(), and a branch in coincide() unless it reads a patient. The return
// shows "ORIGEN" because it ends at the site where the transfer began.
const Check kChecks[] = {
    {u"MedioTransporte", &PasosManagement::onMedioTransporteOk, u"MEDIO DE TRANSPORTE",
     u"El código escaneado no corresponde al transporte"},
    {u"AccesorioCuidado", &PasosManagement::onAccesorioCuidadoOk, u"ACCESORIO Y/O CUIDADO",
     u"El código escaneado no corresponde al accesorio"},
    {u"Origen", &PasosManagement::onOrigenOk, u"ORIGEN", u"El código escaneado no corresponde al sitio de origen"},
    {u"Destino", &PasosManagement::onDestinoOk, u"DESTINO", u"El código escaneado no corresponde al sitio de destino"},
    {u"Retorno", &PasosManagement::onRetornoOk, u"ORIGEN", u"El código escaneado no corresponde al sitio de origen"},
    {u"Paciente", &PasosManagement::onPacienteOk, u"PACIENTE", u"El código escaneado no corresponde al paciente"},
    {u"PacienteDestinoIn", &PasosManagement::onPacienteDestinoInOk, u"PACIENTE",
     u"El código escaneado no corresponde al paciente"},
    {u"PacienteDestinoOut", &PasosManagement::onPacienteDestinoOutOk, u"PACIENTE",
     u"El código escaneado no corresponde al paciente"},
    {u"PacienteReturn", &PasosManagement::onPacienteReturnOk, u"PACIENTE",
     u"El código escaneado no corresponde al paciente"},
    {u"PacienteEnd", &PasosManagement::onPacienteEndOk, u"PACIENTE", u"El código escaneado no corresponde al paciente"},
};

// Null means that the step expects no reading. The pointer leads into the constant table and stays
// valid for the whole run.
const Check *checkOf(const QString &paso)
{
    for (const Check &c : kChecks)
        if (c.paso == paso)
            return &c;
    return nullptr;
}

} // namespace

// Opens the scanner for the step in _queEscanear. Without a table row, a scanner or a transfer the
// click has no effect.
void PasosManagement::btnLeerClick()
{
    const Check *check = checkOf(_queEscanear);
    auto *scan = ScanManagement::Instance();
    if (!check || !scan || !_traslado)
        return;
    const auto handler = check->handler;
    // The name of the step travels inside the handler: for "Origen" the reading comes back through
    // onOrigenOk(), which lets leer() notice a reading that no longer fits the step.
    scan->init([this, handler](const QString &codigo) { (this->*handler)(codigo); }, [this] { onCancel(); });
    // The window names what is read: for the origin and the return, the transfer's origin site.
    QString element;
    if (_queEscanear == u"Origen" || _queEscanear == u"Retorno")
        element = nombreSitio(_traslado->idSitioOrigen);
    else
        element = stepElement(_queEscanear, true);
    scan->setWindow(QStringLiteral("LECTURA DE CODIGO"), check->ventana.toString(), element);
}

// Picks the record that the step expects and compares the code with it. A record that cannot be
// found counts as a mismatch, just like a wrong code. It uses _traslado unchecked, so the caller
// must have tested it, as leer() does.
bool PasosManagement::coincide(const QString &paso, const QString &codigo) const
{
    auto *gdm = service();
    if (!gdm)
        return false;
    if (paso == u"MedioTransporte") {
        // The means of transport is optional on a transfer; with none set there is nothing to
        // match, and the reading fails.
        const auto medio = _traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*_traslado->idMedioTransporte) : nullptr;
        return medio && steps::codigoCoincide(codigo, medio->codigo);
    }
    if (paso == u"AccesorioCuidado") {
        const auto accesorio = accesorioActual();
        return accesorio && steps::codigoCoincide(codigo, accesorio->codigo);
    }
    if (paso == u"Origen" || paso == u"Retorno" || paso == u"Destino") {
        // The origin and the return share the transfer's origin site, while the destination comes
        // from _DestinoActual, the screen's current one, and not from the transfer.
        const auto sitio = gdm->getSitiosByID(paso == u"Destino" ? _DestinoActual : _traslado->idSitioOrigen);
        return sitio && steps::codigoCoincide(codigo, sitio->codigo);
    }
    // Every other name in the table is a patient step, and all five compare with the same patient,
    // found by the transfer's admission number.
    const auto paciente = gdm->getPacienteByCodigo(_traslado->numeroAdmision);
    return paciente && steps::pulseraCoincide(codigo, *paciente);
}

// The scanner calls one handler per reading; the step it was opened for is still the one on screen,
// since the step screen is hidden while the scanner is open.
void PasosManagement::leer(const QString &paso, const QString &codigo)
{
    // Three gates in turn: the reading must belong to the present step, the code must match, and
    // there must be room to store the change. Only then is the step confirmed.
    const Check *check = checkOf(paso);
    if (!_traslado || !check || _queEscanear != paso) {
        m_services.log.line(QStringLiteral("A reading for %1 came while the step is %2; ignored").arg(paso, _queEscanear));
        return;
    }
    if (!coincide(paso, codigo)) {
        // The next button is locked before the message appears, so a mismatch cannot be passed by
        // going on.
        btnProximo->setInteractable(false);
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::CANCEL, QStringLiteral("Código"),
                                      check->mismatch.toString());
        Continuar(false);
        return;
    }
    // Tested after the match, so a wrong code still gets its own message when nothing can be
    // stored.
    if (!data::GenericDataManagement::canStoreChange()) {
        Continuar(false); // the step stays unconfirmed
        return;
    }
    // confirmar() may return nothing, and then no confirmation panel is shown.
    if (const auto confirmation = confirmar())
        showConfirmation(pnlLecturaCorrecta, *confirmation);
}

// These handlers differ only in the name they pass, which must equal the paso of their row in
// kChecks. With another name, leer() would take the reading for one of a different step and ignore
// it.
void PasosManagement::onMedioTransporteOk(const QString &codigo) { leer(QStringLiteral("MedioTransporte"), codigo); }
void PasosManagement::onAccesorioCuidadoOk(const QString &codigo) { leer(QStringLiteral("AccesorioCuidado"), codigo); }
void PasosManagement::onOrigenOk(const QString &codigo) { leer(QStringLiteral("Origen"), codigo); }
void PasosManagement::onDestinoOk(const QString &codigo) { leer(QStringLiteral("Destino"), codigo); }
void PasosManagement::onRetornoOk(const QString &codigo) { leer(QStringLiteral("Retorno"), codigo); }
void PasosManagement::onPacienteOk(const QString &codigo) { leer(QStringLiteral("Paciente"), codigo); }
void PasosManagement::onPacienteDestinoInOk(const QString &codigo) { leer(QStringLiteral("PacienteDestinoIn"), codigo); }
void PasosManagement::onPacienteDestinoOutOk(const QString &codigo) { leer(QStringLiteral("PacienteDestinoOut"), codigo); }
void PasosManagement::onPacienteReturnOk(const QString &codigo) { leer(QStringLiteral("PacienteReturn"), codigo); }
void PasosManagement::onPacienteEndOk(const QString &codigo) { leer(QStringLiteral("PacienteEnd"), codigo); }
