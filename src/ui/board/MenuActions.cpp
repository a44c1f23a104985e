// Starting, continuing, postponing, resuming and cancelling a transfer from the board, and the
// detail panel of the two reason panels.
#include "ui/board/BoardStatus.h"
#include "ui/board/CardFill.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/TransferView.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"
#include "ui/transfer/ReasonFields.h"

#include "data/GenericDataManagement.h"
#include "data/TransferParts.h"
#include "server/SessionManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

using namespace records;
using Icon = DialogManagement::DialogIcon;

namespace {

// May be null. Methods that change a transfer use it unchecked only after trasladoTmp() has found
// one, which already proves that the service exists.
data::GenericDataManagement *service()
{
    return data::GenericDataManagement::Instance();
}

// Without a DialogManagement nothing is shown and onOk is dropped, so work placed in onOk depends
// on the dialog.
void showDialog(Icon icon, const QString &title, const QString &message, DialogManagement::Action onOk = {})
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(icon, title, message, std::move(onOk));
}

// Only the yes answer carries an action; this helper passes none for no, so declining changes
// nothing here.
void askYesNo(const QString &title, const QString &message, const QString &yes, const QString &no,
              DialogManagement::Action onYes)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowYesNoDialog(Icon::QUESTION, title, message, yes, no, std::move(onYes));
}

} // namespace

// Looks the transfer up afresh by its id at each call. A dialog or panel can stay open while the
// data changes, so the steps after it must work on the record held now, and must expect null when
// it is gone or there is no service.
Ref<Traslado> MenuManagement::trasladoTmp() const
{
    auto *gdm = service();
    return gdm ? gdm->getTrasladoById(_trasladoTmp) : nullptr;
}

// "(numeroAdmision)" and the patient's surname as stored, for the bearer events.
QString MenuManagement::apellidoDe(const Traslado &traslado) const
{
    auto *gdm = service();
    const auto paciente = gdm ? gdm->getPacienteByCodigo(traslado.numeroAdmision) : nullptr;
    // An unknown patient or a missing surname gives empty text, so the event is still written,
    // only with nothing after the dash.
    return paciente ? paciente->apellido.value_or(QString()) : QString();
}

// Stores why a transfer changed state as a separate record, linked to it by idTraslado. Callers
// update the transfer first and then call this; without a service it returns silently.
void MenuManagement::recordObservation(const Traslado &traslado, qint32 idTipoObservacion, const QString &text)
{
    auto *gdm = service();
    const auto user = login();
    if (!gdm)
        return;
    TrasladoObservacion observacion;
    observacion.idTraslado = traslado.idTraslado;
    observacion.observacion = text;
    // With nobody logged in, the user id is stored as 0.
    observacion.idUsuario = user ? user->idUsuario : 0;
    // One clock reading fills both fields, so a new observation has equal creation and
    // modification times.
    observacion.fechaHora = observacion.fechaModificacion =
        DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
    observacion.idTipoObservacion = idTipoObservacion;
    gdm->insertObservacion(observacion);
}

// Start.

void MenuManagement::onBtnComenzar(int position)
{
    // With three transfers, positions 0 to 2 pass, while -1 and 3 are ignored. The sign is tested
    // before the cast to size_t.
    if (position < 0 || size_t(position) >= _traslados.size())
        return;
    // The id is kept rather than the record, for onComenzarOk() to look up once the question is
    // answered.
    _trasladoTmp = _traslados[size_t(position)]->idTraslado;
    if (_trasladoEnCurso) {
        showDialog(Icon::WARNING, QStringLiteral("En curso"),
                   QStringLiteral("No puede comenzar un nuevo traslado sin finalizar el anterior"));
        return;
    }
    watchOpenOn(_trasladoTmp, QStringLiteral("¿Comienza?"));
    askYesNo(QStringLiteral("¿Comienza?"), QStringLiteral("Por favor, confirme que desea comenzar el traslado."),
             QStringLiteral("SI, COMENZAR"), QStringLiteral("NO"), [this] { onComenzarOk(); });
}

// Runs on the yes answer. The checks come before any change: the transfer must still be
// actionable, still be held, and the change must be storable. Only then are the state, the event,
// the bearer's status and the step screen brought along.
void MenuManagement::onComenzarOk()
{
    if (!stillActionable(_trasladoTmp, true))
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to start is no longer held").arg(_trasladoTmp));
        return;
    }
    // Asked before the record is touched; otherwise the transfer would look started in memory with
    // nothing stored to match.
    if (!data::GenericDataManagement::canStoreChange())
        return;
    _trasladoEnCurso = traslado;
    traslado->idEstado = codes::EstadoIniciado;
    service()->updateTraslado(*traslado);
    // A walk begun now owes nothing to one an earlier start of this transfer left on the device.
    if (auto *queue = server::SessionManagement::Instance())
        queue->setWalkPosition(traslado->idTraslado, {});
    // For admission 123 and surname Paz the text reads "Traslado comenzado (123) - Paz"; a missing
    // admission number leaves the brackets empty.
    m_status->recordEvent(codes::EventoComenzado, QStringLiteral("Traslado comenzado (%1) - %2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    setEstadoCamillero(false);
    // The refresh goes on: over the step screen it asks only what keeps the bearer reachable.
    if (auto *pasos = shell::StepScreen::current())
        pasos->init(false);
}

void MenuManagement::onBtnContinuar()
{
    if (auto *pasos = shell::StepScreen::current())
        pasos->init(false);
}

// The two reason panels.

void MenuManagement::openReasonPanel(kit::Panel *panel, const QString &clase, qint32 idTraslado)
{
    // The panel's OK handler takes no argument: it finds its transfer through this id.
    _trasladoTmp = idTraslado;
    auto *gdm = service();
    // The reasons are loaded again at each opening, by the class of the action; without a service
    // the list is empty.
    transfer::fillReasons(*panel, gdm ? gdm->getMotivos(clase) : RefList<Motivo>{});
    // The panel shows the transfer it acts on (a postponed card's own, too).
    fillTraslado(panel, trasladoTmp());
    panel->show();
    // Records which transfer the open panel belongs to; 0 stands for none, and the back and OK
    // handlers set it back to that.
    m_panelOn = idTraslado;
}

// An empty result means the bearer has been told what is wanting. The caller then just returns,
// which leaves the panel open for another try.
std::optional<QString> MenuManagement::reasonOf(kit::Panel *panel, const QString &refusal)
{
    auto reason = transfer::takeReason(*panel);
    if (!reason)
        showDialog(Icon::WARNING, QStringLiteral("Motivo"), refusal);
    return reason;
}

// Postpone.

void MenuManagement::btnPausarTraslado(qint32 idTraslado)
{
    openReasonPanel(pnlPausar, codes::ClasePostergar, idTraslado);
}

void MenuManagement::btnPausarTrasladoVolver()
{
    pnlPausar->hide();
    m_panelOn = 0;
}

// Postpones the transfer the panel was opened for. The reason is taken before the transfer is
// looked up, and nothing is written until all the checks have passed. The state to return to is
// stored first, then the postponed state, the observation and the event.
void MenuManagement::btnPausarTrasladoOk()
{
    if (!stillActionable(_trasladoTmp, false))
        return;
    const auto reason = reasonOf(pnlPausar, QStringLiteral("Por favor ingrese un motivo para la postergación"));
    if (!reason)
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to postpone is no longer held").arg(_trasladoTmp));
        pnlPausar->hide();
        return;
    }
    if (traslado->idEstado == codes::EstadoPausado) {
        // Its pause holds the state to come back to; a second one would put 17 there.
        m_services.log.line(QStringLiteral("Transfer %1 is postponed already; nothing written").arg(traslado->idTraslado));
        backToBoard();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    // From here on the panel no longer counts as open on a transfer, though it stays visible until
    // the dialog's action closes it.
    m_panelOn = 0;
    TrasladoPausa pausa;
    pausa.idTraslado = traslado->idTraslado;
    // Must be copied before the state is overwritten below. A transfer in state 2 leaves a pause
    // holding 2 while the transfer itself goes to 17; resuming puts the 2 back.
    pausa.idEstado = traslado->idEstado;
    service()->insertTrasladoPausa(pausa);
    traslado->idEstado = codes::EstadoPausado;
    service()->updateTraslado(*traslado);
    recordObservation(*traslado, codes::ObservacionPostergacion, *reason);
    m_status->recordEvent(codes::EventoPostergado, QStringLiteral("(%1)-%2: %3")
                                             .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado), *reason));
    showDialog(Icon::OK, QStringLiteral("Postergado"), QStringLiteral("El traslado fué postergado"),
               [this] { postergadoFinal(); });
    // Done at once rather than in the dialog's action, so the board stops treating the transfer as
    // in progress while the message is still up.
    _trasladoEnCurso.reset();
    populateGrid();
}

// The common end of postponing and cancelling, run from the dialog's action: returns to the
// board's own menu and has the cards rebuilt.
void MenuManagement::closeReasonPanel(kit::Panel *panel)
{
    panel->hide();
    setMenuActual(QStringLiteral("menu"));
    // Set to free before the rebuild, because populateGrid() sets the bearer busy again when the
    // active cards include one in progress.
    setEstadoCamillero(true);
    _trasladoEnCurso.reset();
    populateGrid();
    setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    populateGrid();
}

void MenuManagement::postergadoFinal()
{
    closeReasonPanel(pnlPausar);
}

// Resume.

void MenuManagement::btnReanudarTraslado(qint32 idTraslado)
{
    // Only one transfer may be in progress, so resuming is refused before _trasladoTmp is changed.
    if (_trasladoEnCurso) {
        showDialog(Icon::INFO, QStringLiteral("Activo"),
                   QStringLiteral("Ya posee un traslado activo, postérguelo para reanudar el seleccionado"));
        return;
    }
    _trasladoTmp = idTraslado;
    watchOpenOn(idTraslado, QStringLiteral("Reanudar"));
    askYesNo(QStringLiteral("Reanudar"), QStringLiteral("¿Reanuda el traslado pausado?"), QStringLiteral("Reanudar"),
             QStringLiteral("No"), [this] { btnReanudarTrasladoOK(); });
}

// Only asks for the saved pause; the state is not changed here. The resume is completed in
// onReanudarOk(), which receives the state to restore.
void MenuManagement::btnReanudarTrasladoOK()
{
    if (!stillActionable(_trasladoTmp, true))
        return;
    if (auto *gdm = service())
        gdm->getTrasladoPausa(_trasladoTmp);
}

// Second half of resuming: idEstado is the state the transfer had before it was postponed. The
// transfer is looked up again by _trasladoTmp, which must still hold the id set when the question
// was asked.
void MenuManagement::onReanudarOk(qint32 idEstado)
{
    // The saved state was read from the service: a refresh may have come meanwhile.
    if (!stillActionable(_trasladoTmp, true))
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to resume is no longer held").arg(_trasladoTmp));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the card stays postponed
    traslado->idEstado = idEstado;
    service()->updateTraslado(*traslado);
    _trasladoEnCurso.reset();
    recordObservation(*traslado, codes::ObservacionReanudacion, codes::TextoReanudado);
    m_status->recordEvent(codes::EventoReanudado, QStringLiteral("Traslado reanudado para (%1) - %2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    // populateGrid() clears _trasladoEnCurso as it begins, so the assignment below has to come
    // after it.
    populateGrid();
    // A transfer postponed before it was started goes back to waiting on the board; one that was
    // under way makes the bearer busy and reopens the step screen.
    if (idEstado > codes::EstadoPendiente) {
        _trasladoEnCurso = traslado;
        setEstadoCamillero(false);
        onBtnContinuar();
    }
}

// Tells the bearer that the earlier state was not found. Nothing is written, so the card stays
// postponed and can be tried again.
void MenuManagement::onReanudarSinPausa()
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Reanudar"),
                                  QStringLiteral("Todavía no se puede reanudar el traslado: no se encontró el estado en "
                                                 "que quedó. Vuelva a intentarlo cuando haya conexión."));
}

// Cancel.

void MenuManagement::btnCancelarTraslado(qint32 idTraslado)
{
    openReasonPanel(pnlCancelar, codes::ClaseCancelar, idTraslado);
}

void MenuManagement::btnCancelarTrasladoVolver()
{
    pnlCancelar->hide();
    m_panelOn = 0;
}

// Follows the same order as postponing, but saves no pause, since nothing here leads back from the
// cancelled state.
void MenuManagement::btnCancelarTrasladoOk()
{
    if (!stillActionable(_trasladoTmp, false))
        return;
    const auto reason = reasonOf(pnlCancelar, QStringLiteral("Por favor ingrese un motivo para la cancelación"));
    if (!reason)
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to cancel is no longer held").arg(_trasladoTmp));
        pnlCancelar->hide();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    m_panelOn = 0;
    traslado->idEstado = codes::EstadoCancelado;
    service()->updateTraslado(*traslado);
    recordObservation(*traslado, codes::ObservacionCancelacion, *reason);
    m_status->recordEvent(codes::EventoCancelado, QStringLiteral("Traslado cancelado para (%1)-%2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    // The panel is closed and the board rebuilt in the dialog's action, not here.
    showDialog(Icon::OK, QStringLiteral("Cancelado"), QStringLiteral("El traslado fué cancelado"),
               [this] { canceladoFinal(); });
}

void MenuManagement::canceladoFinal()
{
    closeReasonPanel(pnlCancelar);
}

// The detail panel of the reason panels.

void MenuManagement::populateTraslado(kit::Panel *panel)
{
    // The transfer in progress comes first; _trasladoActivo is used only when there is none.
    fillTraslado(panel, _trasladoEnCurso ? _trasladoEnCurso : _trasladoActivo);
}

// Fills the "Traslado" part of a panel. A null panel, a panel without that part, a missing service
// or a transfer that gives no view all leave the panel as it was.
void MenuManagement::fillTraslado(kit::Panel *panel, const Ref<Traslado> &traslado)
{
    auto *gdm = service();
    kit::Element *at = panel ? panel->find(u"Traslado") : nullptr;
    const auto view = gdm && at ? board::TransferView::look(*gdm, data::TransferParts(*gdm), traslado) : std::nullopt;
    if (!view)
        return; // the panel keeps what it showed
    // Comes before the labels below, which read _origen and _destino.
    SetDestinoInicial(view->traslado, view->destinos);
    board::fillSummary(*at, *view, board::SummaryUse::Panel, false, *this);
    const bool persona = view->paciente->tipoPaciente == codes::PacientePersona;
    // The round-trip mark applies to persons only: any other patient type shows "N/A", a person
    // "SI" or "NO" by idaYVuelta.
    at->get<kit::Label>(u"pnlTipoTraslado/lblTipoTraslado")
        ->setText(!persona ? QStringLiteral("N/A") : traslado->idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));
    // A missing origin or destination clears its label, so the previous transfer's place does not
    // linger.
    at->get<kit::Label>(u"pnlOrigen/lblOrigen")->setText(_origen ? transfer::upperTrim(_origen->nombre) : QString());
    at->get<kit::Label>(u"pnlDestino/lblDestino")->setText(_destino ? transfer::upperTrim(_destino->nombre) : QString());
}
