// The code checks: the read or typed text against the element the step expects.
#include "ui/steps/CodeMatch.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/DateTime.h"
#include "server/UtilsManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/shell/Scanner.h"

namespace {

// Per expected reading: its handler, the scanner window's title and the mismatch message.
struct Check {
    // Compared with _queEscanear. The same spelling has to stand here, in the handlers at the end
    // and, for all but the patient steps, in coincide; a name missing from the table makes the
    // reading button do nothing.
    QStringView paso;
    void (PasosManagement::*handler)(const QString &);
    QStringView ventana;
    QStringView mismatch;
};

// Retorno shares the title and message of Origen because it is checked against the same site. The
// five patient rows differ in name and handler only, which ties a reading to the step it was asked
// for.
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

const Check *checkOf(const QString &paso)
{
    for (const Check &c : kChecks)
        if (c.paso == paso)
            return &c;
    return nullptr;
}

// The window title decides this, so rewording PACIENTE in a row also changes whether a typed code
// there is put to the bearer.
bool isWristband(const Check &check)
{
    return check.ventana == u"PACIENTE";
}

QString mismatchMessage(steps::Verdict verdict, const Check &check)
{
    switch (verdict) {
    case steps::Verdict::InvalidGs1:
        return QStringLiteral("Código GS1 inválido");
    case steps::Verdict::CarerBadge:
        return QStringLiteral("Es la credencial de un camillero, no la pulsera del paciente");
    // Reached by a plain mismatch; leer does not come here with a match.
    default:
        return check.mismatch.toString();
    }
}

// What the bearer checks against the patient before a typed wristband counts: the second
// identifiers, beside the name.
QString patientCard(const records::Paciente &p)
{
    QString age = server::UtilsManagement::getElapsedYears(p.fechaNacimiento);
    if (p.fechaNacimiento)
        age += QStringLiteral(", nacimiento ") + p.fechaNacimiento->format(u"dd/MM/yyyy");
    const QString number = p.documentoNumero.value_or(QString()).trimmed();
    // A missing or blank number is said in words, so the bearer sees there is nothing to compare.
    // Type dni and number 123 give DNI: 123.
    const QString document = number.isEmpty()
                                 ? QStringLiteral("Sin documento")
                                 : (p.idDocumentoTipo.value_or(QString()).trimmed().toUpper() + QStringLiteral(": ") + number)
                                       .trimmed();
    return steps::nombrePaciente(p) + u'\n' + age + u'\n' + document;
}

} // namespace

// Starts the round trip: the table row names the handler, the scanner calls it with the text, the
// handler hands its step to leer, and leer compares and confirms or refuses. Without a row, a
// scanner or a transfer the press does nothing.
void PasosManagement::btnLeerClick()
{
    const Check *check = checkOf(_queEscanear);
    auto *scan = shell::Scanner::current();
    if (!check || !scan || !_traslado)
        return;
    // Kept by value for the callback, which runs after this method has returned.
    const auto handler = check->handler;
    // The window names what is read: for the origin and the return, the transfer's origin site.
    // Filled in first: without a camera the scanner opens straight on the typed entry, which
    // shows it.
    QString element;
    if (_queEscanear == u"Origen" || _queEscanear == u"Retorno")
        element = nombreSitio(_traslado->idSitioOrigen);
    else
        element = stepElement(_queEscanear, true);
    scan->setWindow(QStringLiteral("LECTURA DE CODIGO"), check->ventana.toString(), element);
    scan->init([this, handler](const QString &codigo) { (this->*handler)(codigo); }, [this] { onCancel(); });
    scan->setWristband(isWristband(*check));
}

// Relies on leer having tested _traslado and the step name. A service or record that cannot be
// found counts as a mismatch, so a failed lookup never confirms a step.
steps::Verdict PasosManagement::coincide(const QString &paso, const QString &codigo) const
{
    using steps::Verdict;
    auto *gdm = service();
    if (!gdm)
        return Verdict::Mismatch;
    if (paso == u"MedioTransporte") {
        const auto medio = _traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*_traslado->idMedioTransporte) : nullptr;
        return medio ? steps::checkPrintedCode(codigo, medio->codigo) : Verdict::Mismatch;
    }
    if (paso == u"AccesorioCuidado") {
        const auto accesorio = accesorioActual();
        return accesorio ? steps::checkPrintedCode(codigo, accesorio->codigo) : Verdict::Mismatch;
    }
    if (paso == u"Origen" || paso == u"Retorno" || paso == u"Destino") {
        // Only Destino uses the current destination; going out and coming back both compare with
        // the origin site.
        const auto sitio = gdm->getSitiosByID(paso == u"Destino" ? _DestinoActual : _traslado->idSitioOrigen);
        return sitio ? steps::checkPrintedCode(codigo, sitio->codigo) : Verdict::Mismatch;
    }
    // Every name left over is a patient step, as leer has refused names outside the table. The
    // patient is the transfer's own, looked up by admission number, never one found from the
    // reading.
    const auto paciente = gdm->getPacienteByCodigo(_traslado->numeroAdmision);
    return paciente ? steps::checkWristband(codigo, *paciente) : Verdict::Mismatch;
}

// The scanner calls one handler per reading; the step it was opened for is still the one on screen,
// since the step screen is hidden while the scanner is open.
void PasosManagement::leer(const QString &paso, const QString &codigo)
{
    const Check *check = checkOf(paso);
    // A reading for Origen that comes while the step is Destino is logged and dropped, with no
    // sound and no change to the step.
    if (!_traslado || !check || _queEscanear != paso) {
        m_services.log.line(QStringLiteral("A reading for %1 came while the step is %2; ignored").arg(paso, _queEscanear));
        return;
    }
    const steps::Verdict verdict = coincide(paso, codigo);
    auto *scan = shell::Scanner::current();
    if (scan)
        scan->readingChecked(verdict == steps::Verdict::Match); // the sound, before any dialog
    if (verdict != steps::Verdict::Match) {
        m_services.log.line(QStringLiteral("The code read for %1 does not match").arg(paso));
        // A reading that fails turns the next button off, whatever an earlier one did, and leaves
        // the step unconfirmed.
        btnProximo->setInteractable(false);
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::CANCEL, QStringLiteral("Código"),
                                      mismatchMessage(verdict, *check));
        Continuar(false);
        return;
    }
    // Asked of the scanner after the match. With no scanner at hand the reading counts as scanned,
    // and typed codes of sites, transports and accessories need no question either.
    const bool typed = scan && scan->readingSource() == shell::Scanner::Source::Typed;
    if (typed && isWristband(*check)) {
        preguntarPaciente(paso);
        return;
    }
    confirmarLectura();
}

// Where a matching reading is confirmed, coming from leer directly or from the bearer's yes.
// Whether the change can be stored is tested here, at the last moment, since the dialog may have
// stood open for a while.
void PasosManagement::confirmarLectura()
{
    if (!data::GenericDataManagement::canStoreChange()) {
        Continuar(false); // the step stays unconfirmed
        return;
    }
    if (const auto confirmation = confirmar())
        showConfirmation(pnlLecturaCorrecta, *confirmation);
}

// A typed number may be a slip of the finger that lands on another number of the same patient
// list: the bearer confirms the patient by the identifiers a typed code does not carry.
void PasosManagement::preguntarPaciente(const QString &paso)
{
    auto *dialogs = DialogManagement::Instance();
    auto *gdm = service();
    // The card shows the transfer's patient, whom the typed number has matched already; the
    // question is whether that is the person at hand.
    const auto paciente = gdm ? gdm->getPacienteByCodigo(_traslado->numeroAdmision) : nullptr;
    if (!dialogs || !paciente) { // nobody to ask: the typed wristband does not count
        m_services.log.line(QStringLiteral("A typed wristband for %1 could not be confirmed by the bearer").arg(paso));
        btnProximo->setInteractable(false);
        Continuar(false);
        return;
    }
    // Copied for the answers, which may come after the transfer or the step has changed. With the
    // same step name but another transfer, the comparison still fails and the answer is dropped.
    const auto traslado = _traslado;
    auto stillAsked = [this, paso, traslado] { return _traslado == traslado && _queEscanear == paso; };
    dialogs->ShowYesNoDialog(
        DialogManagement::DialogIcon::QUESTION, QStringLiteral("¿Es este el paciente?"), patientCard(*paciente),
        QStringLiteral("SI"), QStringLiteral("NO"),
        [this, stillAsked] {
            if (stillAsked())
                confirmarLectura();
        },
        [this, stillAsked, paso] {
            m_services.log.line(QStringLiteral("The bearer said the patient of the typed wristband for %1 is not the one").arg(paso));
            // A late no is logged but leaves the step now on screen alone.
            if (!stillAsked())
                return;
            btnProximo->setInteractable(false);
            Continuar(false);
        });
}

// Each handler passes its own fixed step name rather than _queEscanear; that is what lets leer
// notice a reading meant for another step.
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
