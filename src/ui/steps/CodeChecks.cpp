// The code checks: the read or typed text against the element the step expects.
#include "ui/steps/CodeChecks.h"

#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/DateTime.h"
#include "server/UtilsManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/shell/Scanner.h"

namespace {

using steps::Step;
using steps::StepRow;

// Two verdicts have a text of their own, since they tell the bearer what was read; the others use
// the text in the step's row.
QString mismatchMessage(steps::Verdict verdict, const StepRow &row)
{
    switch (verdict) {
    case steps::Verdict::InvalidGs1:
        return QStringLiteral("Código GS1 inválido");
    case steps::Verdict::CarerBadge:
        return QStringLiteral("Es la credencial de un camillero, no la pulsera del paciente");
    default:
        return row.mismatch.toString();
    }
}

// What the bearer checks against the patient before a typed wristband counts: the second
// identifiers, beside the name.
QString patientCard(const records::Paciente &p)
{
    QString age = server::UtilsManagement::getElapsedYears(p.fechaNacimiento);
    if (p.fechaNacimiento)
        age += QStringLiteral(", nacimiento ") + p.fechaNacimiento->format(u"dd/MM/yyyy");
    // A number made only of spaces counts as none, and the type is then left out too. Type "dni"
    // with number "123" gives "DNI: 123".
    const QString number = p.documentoNumero.value_or(QString()).trimmed();
    const QString document = number.isEmpty()
        ? QStringLiteral("Sin documento")
        : (p.idDocumentoTipo.value_or(QString()).trimmed().toUpper() + QStringLiteral(": ") + number).trimmed();
    return steps::nombrePaciente(p) + u'\n' + age + u'\n' + document;
}

} // namespace

CodeChecks::CodeChecks(PasosManagement &pasos) : m_pasos(pasos) {}

void CodeChecks::btnLeerClick()
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    // Copied into the callback below, so that leer() can compare the step the scanner was opened
    // for with the one current when the text arrives.
    const Step step = w._queEscanear;
    const StepRow *row = steps::stepRow(step);
    auto *scan = shell::Scanner::current();
    if (!row || !scan || !w._traslado)
        return;
    // The window names what is read: for the origin and the return, the transfer's origin site.
    // Filled in first: without a camera the scanner opens straight on the typed entry, which
    // shows it.
    const QString element = step == Step::Origen || step == Step::Retorno
                                ? steps::nombreSitio(w._traslado->idSitioOrigen)
                                : m_pasos.sequencer().stepElement(step, true);
    scan->setWindow(QStringLiteral("LECTURA DE CODIGO"), row->ventana.toString(), element);
    scan->init([this, step](const QString &codigo) { leer(step, codigo); }, [this] { onCancel(); });
    // init() clears the mark, so setting it any earlier would be lost. It is in time even when
    // init() has already opened the typed entry, which reads the mark only when the code is
    // accepted.
    scan->setWristband(row->wristband);
}

// Finds the record the step expects through the walk's transfer and compares the text with it. A
// missing service, id or record gives Mismatch, so a step cannot pass for want of data. The walk
// must have a transfer, which leer() makes sure of before calling.
steps::Verdict CodeChecks::coincide(Step step, const QString &codigo) const
{
    using steps::Verdict;
    const steps::Walk &w = m_pasos.sequencer().walk();
    auto *gdm = steps::service();
    if (!gdm)
        return Verdict::Mismatch;
    switch (step) {
    case Step::MedioTransporte: {
        const auto medio
            = w._traslado->idMedioTransporte ? gdm->getMedioTransporteByID(*w._traslado->idMedioTransporte) : nullptr;
        return medio ? steps::checkPrintedCode(codigo, medio->codigo) : Verdict::Mismatch;
    }
    case Step::AccesorioCuidado: {
        const auto accesorio = steps::accesorioActual(w);
        return accesorio ? steps::checkPrintedCode(codigo, accesorio->codigo) : Verdict::Mismatch;
    }
    case Step::Origen:
    case Step::Retorno:
    case Step::Destino: {
        // The return is checked against the same site as the origin; only the destination comes
        // from the walk's own _DestinoActual.
        const auto sitio = gdm->getSitiosByID(step == Step::Destino ? w._DestinoActual : w._traslado->idSitioOrigen);
        return sitio ? steps::checkPrintedCode(codigo, sitio->codigo) : Verdict::Mismatch;
    }
    // Every step without a case above is checked as a patient's wristband, so a step that reads
    // another kind of element needs a case of its own.
    default: {
        const auto paciente = gdm->getPacienteByCodigo(w._traslado->numeroAdmision);
        return paciente ? steps::checkWristband(codigo, *paciente) : Verdict::Mismatch;
    }
    }
}

// Both ways in which a matching typed wristband fails to count end here: nobody could be asked, or
// the bearer answered NO.
void CodeChecks::stayOnStep()
{
    m_pasos.panels().btnProximo()->setInteractable(false);
    m_pasos.sequencer().Continuar(false);
}

// The scanner calls one handler per reading; the step it was opened for is still the one on screen,
// since the step screen is hidden while the scanner is open.
void CodeChecks::leer(Step step, const QString &codigo)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    const StepRow *row = steps::stepRow(step);
    auto &log = m_pasos.services().log;
    // Dropped before readingChecked(), so a reading for another step gives no sound, opens no
    // dialog and leaves the current step as it was.
    if (!w._traslado || !row || w._queEscanear != step) {
        log.line(QStringLiteral("A reading for %1 came while the step is %2; ignored")
                     .arg(steps::stepName(step), steps::stepName(w._queEscanear)));
        return;
    }
    const steps::Verdict verdict = coincide(step, codigo);
    auto *scan = shell::Scanner::current();
    if (scan)
        scan->readingChecked(verdict == steps::Verdict::Match); // the sound, before any dialog
    if (verdict != steps::Verdict::Match) {
        log.line(QStringLiteral("The code read for %1 does not match").arg(steps::stepName(step)));
        m_pasos.panels().btnProximo()->setInteractable(false);
        if (auto *dialogs = DialogManagement::Instance())
            dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::CANCEL, QStringLiteral("Código"),
                                      mismatchMessage(verdict, *row));
        m_pasos.sequencer().Continuar(false);
        return;
    }
    // The source can still be asked here because leer() runs inside the scanner's callback; once
    // that returns, readingSource() is None again.
    const bool typed = scan && scan->readingSource() == shell::Scanner::Source::Typed;
    // Only a typed wristband leads to the question. A scanned wristband, or a typed code for a
    // site or a transport, is confirmed at once.
    if (typed && row->wristband) {
        preguntarPaciente(step);
        return;
    }
    confirmarLectura();
}

void CodeChecks::confirmarLectura()
{
    PasosSequencer &sequencer = m_pasos.sequencer();
    // Asked before confirmar(), so the sequencer does not confirm a step while the change cannot
    // be stored.
    if (!data::GenericDataManagement::canStoreChange()) {
        sequencer.Continuar(false); // the step stays unconfirmed
        return;
    }
    // confirmar() may give nothing back, and then no confirmation panel is shown.
    if (const auto confirmation = sequencer.confirmar())
        sequencer.showConfirmation(m_pasos.panels().pnlLecturaCorrecta(), *confirmation);
}

// A typed number may be a slip of the finger that lands on another number of the same patient
// list: the bearer confirms the patient by the identifiers a typed code does not carry.
void CodeChecks::preguntarPaciente(Step step)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    auto *dialogs = DialogManagement::Instance();
    auto *gdm = steps::service();
    // The same lookup by admission number that coincide() makes for a wristband, so the card
    // describes the patient the code was compared with.
    const auto paciente = gdm ? gdm->getPacienteByCodigo(w._traslado->numeroAdmision) : nullptr;
    const QString name = steps::stepName(step);
    if (!dialogs || !paciente) { // nobody to ask: the typed wristband does not count
        m_pasos.services().log.line(
            QStringLiteral("A typed wristband for %1 could not be confirmed by the bearer").arg(name));
        stayOnStep();
        return;
    }
    // The transfer is kept by value to be compared with the walk as it stands when the answer
    // comes. Both it and the step must be unchanged: the same step on another transfer, or a later
    // step of this one, makes the answer void, and it then neither confirms nor holds back
    // anything.
    const auto traslado = w._traslado;
    auto stillAsked = [this, step, traslado] {
        const steps::Walk &now = m_pasos.sequencer().walk();
        return now._traslado == traslado && now._queEscanear == step;
    };
    dialogs->ShowYesNoDialog(
        DialogManagement::DialogIcon::QUESTION, QStringLiteral("¿Es este el paciente?"), patientCard(*paciente),
        QStringLiteral("SI"), QStringLiteral("NO"),
        [this, stillAsked] {
            // From here a typed wristband goes the way of a scanned one, including the test that
            // the change can be stored.
            if (stillAsked())
                confirmarLectura();
        },
        [this, stillAsked, name] {
            // The NO is logged even when the walk has moved on; only holding the step depends on
            // stillAsked().
            m_pasos.services().log.line(
                QStringLiteral("The bearer said the patient of the typed wristband for %1 is not the one").arg(name));
            if (stillAsked())
                stayOnStep();
        });
}

// These entry points each fix the step and share leer(), so a call for a step that is not the
// current one is logged and ignored there.
void CodeChecks::onMedioTransporteOk(const QString &codigo) { leer(Step::MedioTransporte, codigo); }
void CodeChecks::onAccesorioCuidadoOk(const QString &codigo) { leer(Step::AccesorioCuidado, codigo); }
void CodeChecks::onOrigenOk(const QString &codigo) { leer(Step::Origen, codigo); }
void CodeChecks::onDestinoOk(const QString &codigo) { leer(Step::Destino, codigo); }
void CodeChecks::onRetornoOk(const QString &codigo) { leer(Step::Retorno, codigo); }
void CodeChecks::onPacienteOk(const QString &codigo) { leer(Step::Paciente, codigo); }
void CodeChecks::onPacienteDestinoInOk(const QString &codigo) { leer(Step::PacienteDestinoIn, codigo); }
void CodeChecks::onPacienteDestinoOutOk(const QString &codigo) { leer(Step::PacienteDestinoOut, codigo); }
void CodeChecks::onPacienteReturnOk(const QString &codigo) { leer(Step::PacienteReturn, codigo); }
void CodeChecks::onPacienteEndOk(const QString &codigo) { leer(Step::PacienteEnd, codigo); }
