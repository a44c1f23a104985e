// Starting, continuing, postponing, resuming and cancelling a transfer from the board, and the
// detail panel of the two reason panels.
#include "ui/board/ReasonPanels.h"

#include "ui/board/BoardCards.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/CardFill.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/TransferView.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"
#include "ui/transfer/ReasonFields.h"
#include "ui/transfer/TrasladoPanel.h"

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

// Null when the data service does not exist. The handlers below call through it unchecked only
// after trasladoTmp() has returned a record, which it cannot do without the service.
data::GenericDataManagement *service()
{
    return data::GenericDataManagement::Instance();
}

void showDialog(Icon icon, const QString &title, const QString &message, DialogManagement::Action onOk = {})
{
    // Without a dialog layer the message is dropped, and onOk with it: whatever a caller puts in
    // onOk runs only through the dialog.
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(icon, title, message, std::move(onOk));
}

// Takes an action for the yes answer only. A no has nothing to undo, because the callers here
// change no record before the bearer confirms.
void askYesNo(const QString &title, const QString &message, const QString &yes, const QString &no,
              DialogManagement::Action onYes)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowYesNoDialog(Icon::QUESTION, title, message, yes, no, std::move(onYes));
}

// Null when there is no login controller or nobody is logged in; callers have to allow for both.
records::Ref<records::UsuarioCamillero> login()
{
    auto *calls = data::LoginCalls::current();
    return calls ? calls->getLogin() : nullptr;
}

// "(numeroAdmision)" and the patient's surname as stored, for the bearer events.
QString apellidoDe(const Traslado &traslado)
{
    // An unknown patient or a missing surname gives an empty string, so the event is still
    // recorded: admission 123 without a surname reads "Traslado comenzado (123) - ".
    auto *gdm = service();
    const auto paciente = gdm ? gdm->getPacienteByCodigo(traslado.numeroAdmision) : nullptr;
    return paciente ? paciente->apellido.value_or(QString()) : QString();
}

} // namespace

// Both panels are looked up by name once, here, and used later without a null check, so the layout
// under root must already be built and hold both.
board::ReasonPanels::ReasonPanels(platform::Services &services, kit::Element &root, MenuManagement &board)
    : m_services(services), m_board(board), m_pnlPausar(root.get<kit::Panel>(u"pnlPausar")),
      m_pnlCancelar(root.get<kit::Panel>(u"pnlCancelar"))
{
}

// Only the id is kept between a question and its answer, and the record is looked up again each
// time. A refresh may have dropped the transfer meanwhile, so every caller has to handle null.
Ref<Traslado> board::ReasonPanels::trasladoTmp() const
{
    auto *gdm = service();
    return gdm ? gdm->getTrasladoById(m_trasladoTmp) : nullptr;
}


// Stores the note that goes with a postponement, a resumption or a cancellation. Without a login
// the user id is written as 0.
void board::ReasonPanels::recordObservation(const Traslado &traslado, qint32 idTipoObservacion, const QString &text)
{
    auto *gdm = service();
    const auto user = login();
    if (!gdm)
        return;
    TrasladoObservacion observacion;
    observacion.idTraslado = traslado.idTraslado;
    observacion.observacion = text;
    observacion.idUsuario = user ? user->idUsuario : 0;
    // One clock reading serves both fields, so a new observation's creation and modification times
    // are equal.
    observacion.fechaHora = observacion.fechaModificacion =
        DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
    observacion.idTipoObservacion = idTipoObservacion;
    gdm->insertObservacion(observacion);
}

// Start.

void board::ReasonPanels::onBtnComenzar(int position)
{
    // The card may have gone since the button was drawn. With three cards, positions 0 to 2 pass
    // and 3 is ignored; negatives are turned away before the cast to an unsigned size.
    if (position < 0 || size_t(position) >= m_board.cards().traslados().size())
        return;
    // The id is taken rather than the position, since a refresh may reorder the cards while the
    // question is up.
    m_trasladoTmp = m_board.cards().traslados()[size_t(position)]->idTraslado;
    // Refused before asking when the board already has a transfer in progress. onComenzarOk checks
    // again, against the device's list, because that can change before the bearer answers.
    if (m_board.trasladoEnCurso()) {
        showDialog(Icon::WARNING, QStringLiteral("En curso"),
                   QStringLiteral("No puede comenzar un nuevo traslado sin finalizar el anterior"));
        return;
    }
    // The title must be the same text as the one given to askYesNo: closeWhatIsGone compares it
    // with the dialog's label to tell whether this question is still up.
    watchOpenOn(m_trasladoTmp, QStringLiteral("¿Comienza?"));
    askYesNo(QStringLiteral("¿Comienza?"), QStringLiteral("Por favor, confirme que desea comenzar el traslado."),
             QStringLiteral("SI, COMENZAR"), QStringLiteral("NO"), [this] { onComenzarOk(); });
}

void board::ReasonPanels::onComenzarOk()
{
    // With true the check also refuses when another of the bearer's open transfers is in progress,
    // neither pending nor postponed.
    if (!stillActionable(m_trasladoTmp, true))
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to start is no longer held").arg(m_trasladoTmp));
        return;
    }
    // Asked before anything is changed, so a refusal leaves the record, the board and the bearer's
    // status as they were.
    if (!data::GenericDataManagement::canStoreChange())
        return;
    // The board is given the same record that is edited next, and it has it before the step screen
    // opens below.
    m_board.setTrasladoEnCurso(traslado);
    traslado->idEstado = codes::EstadoIniciado;
    service()->updateTraslado(*traslado);
    // A walk begun now owes nothing to one an earlier start of this transfer left on the device.
    if (auto *queue = server::SessionManagement::Instance())
        queue->setWalkPosition(traslado->idTraslado, {});
    m_board.status().recordEvent(codes::EventoComenzado, QStringLiteral("Traslado comenzado (%1) - %2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    m_board.setEstadoCamillero(false);
    // The refresh goes on: over the step screen it asks only what keeps the bearer reachable.
    if (auto *pasos = shell::StepScreen::current())
        pasos->init(false);
}

void board::ReasonPanels::onBtnContinuar()
{
    if (auto *pasos = shell::StepScreen::current())
        pasos->init(false);
}

// The two reason panels.

void board::ReasonPanels::openReasonPanel(kit::Panel *panel, const QString &clase, qint32 idTraslado)
{
    // Set first: trasladoTmp() below reads it to fill the detail, and so does the panel's confirm
    // button later.
    m_trasladoTmp = idTraslado;
    auto *gdm = service();
    // Without the service the list is filled empty, so no reasons from an earlier opening remain.
    transfer::fillReasons(*panel, gdm ? gdm->getMotivos(clase) : RefList<Motivo>{});
    // The panel shows the transfer it acts on (a postponed card's own, too).
    fillTraslado(panel, trasladoTmp());
    panel->show();
    // From here closeWhatIsGone watches this transfer and closes the panel if a refresh takes it
    // away.
    m_panelOn = idTraslado;
}

// Returns nothing after showing the refusal. The callers then stop with the panel still open, so
// the bearer can give a reason and confirm again.
std::optional<QString> board::ReasonPanels::reasonOf(kit::Panel *panel, const QString &refusal)
{
    auto reason = transfer::takeReason(*panel);
    if (!reason)
        showDialog(Icon::WARNING, QStringLiteral("Motivo"), refusal);
    return reason;
}

// Postpone.

void board::ReasonPanels::btnPausarTraslado(qint32 idTraslado)
{
    openReasonPanel(m_pnlPausar, codes::ClasePostergar, idTraslado);
}

void board::ReasonPanels::btnPausarTrasladoVolver()
{
    m_pnlPausar->hide();
    m_panelOn = 0;
}

void board::ReasonPanels::btnPausarTrasladoOk()
{
    // With false only the transfer's own presence among the open ones counts; another one in
    // progress does not prevent a postponement.
    if (!stillActionable(m_trasladoTmp, false))
        return;
    const auto reason = reasonOf(m_pnlPausar, QStringLiteral("Por favor ingrese un motivo para la postergación"));
    if (!reason)
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to postpone is no longer held").arg(m_trasladoTmp));
        m_pnlPausar->hide();
        return;
    }
    if (traslado->idEstado == codes::EstadoPausado) {
        // Its pause holds the state to come back to; a second one would put 17 there.
        m_services.log.line(QStringLiteral("Transfer %1 is postponed already; nothing written").arg(traslado->idTraslado));
        // Hides both reason panels and returns to the menu, as after any transfer that could not
        // be acted on.
        backToBoard();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    // The panel stays visible under the notice, but it is no longer watched: a refresh arriving
    // now must not report the transfer as unavailable.
    m_panelOn = 0;
    TrasladoPausa pausa;
    pausa.idTraslado = traslado->idTraslado;
    // Copied before the record's state is overwritten below. A transfer postponed at
    // EstadoIniciado saves EstadoIniciado here; taken after the change, the pause would hold
    // EstadoPausado and the resume would have no state to return to.
    pausa.idEstado = traslado->idEstado;
    service()->insertTrasladoPausa(pausa);
    traslado->idEstado = codes::EstadoPausado;
    service()->updateTraslado(*traslado);
    recordObservation(*traslado, codes::ObservacionPostergacion, *reason);
    // The three values go in through one arg call, which replaces all markers in a single pass. A
    // reason containing "%1" is therefore kept as written; chained calls would substitute into it.
    m_board.status().recordEvent(codes::EventoPostergado, QStringLiteral("(%1)-%2: %3")
                                             .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado), *reason));
    showDialog(Icon::OK, QStringLiteral("Postergado"), QStringLiteral("El traslado fué postergado"),
               [this] { postergadoFinal(); });
    // Done without waiting for the notice's OK, so the board no longer counts this transfer as the
    // one in progress.
    m_board.setTrasladoEnCurso({});
    m_board.populateGrid();
}

// The common ending of a postponement and a cancellation, run when the bearer accepts the notice:
// the panel goes, the menu returns and the bearer is free with no active transfer.
void board::ReasonPanels::closeReasonPanel(kit::Panel *panel)
{
    panel->hide();
    m_board.setMenuActual(QStringLiteral("menu"));
    m_board.setEstadoCamillero(true);
    m_board.setTrasladoEnCurso({});
    m_board.populateGrid();
    m_board.setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    m_board.populateGrid();
}

void board::ReasonPanels::postergadoFinal()
{
    closeReasonPanel(m_pnlPausar);
}

// Resume.

void board::ReasonPanels::btnReanudarTraslado(qint32 idTraslado)
{
    // One transfer at a time: the one in progress has to be postponed or ended before another is
    // resumed.
    if (m_board.trasladoEnCurso()) {
        showDialog(Icon::INFO, QStringLiteral("Activo"),
                   QStringLiteral("Ya posee un traslado activo, postérguelo para reanudar el seleccionado"));
        return;
    }
    m_trasladoTmp = idTraslado;
    watchOpenOn(idTraslado, QStringLiteral("Reanudar"));
    askYesNo(QStringLiteral("Reanudar"), QStringLiteral("¿Reanuda el traslado pausado?"), QStringLiteral("Reanudar"),
             QStringLiteral("No"), [this] { btnReanudarTrasladoOK(); });
}

void board::ReasonPanels::btnReanudarTrasladoOK()
{
    if (!stillActionable(m_trasladoTmp, true))
        return;
    // Only asks for the saved state; nothing is written yet. The answer arrives through
    // onReanudarOk, or onReanudarSinPausa when no saved state was found.
    if (auto *gdm = service())
        gdm->getTrasladoPausa(m_trasladoTmp);
}

void board::ReasonPanels::onReanudarOk(qint32 idEstado)
{
    // The saved state was read from the service: a refresh may have come meanwhile.
    if (!stillActionable(m_trasladoTmp, true))
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to resume is no longer held").arg(m_trasladoTmp));
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the card stays postponed
    // The state saved at the postponement replaces EstadoPausado, so the transfer goes on from
    // where it stopped.
    traslado->idEstado = idEstado;
    service()->updateTraslado(*traslado);
    m_board.setTrasladoEnCurso({});
    recordObservation(*traslado, codes::ObservacionReanudacion, codes::TextoReanudado);
    m_board.status().recordEvent(codes::EventoReanudado, QStringLiteral("Traslado reanudado para (%1) - %2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    m_board.populateGrid();
    // A transfer postponed while still pending just returns to the list, with nothing in progress.
    // One postponed further on becomes the transfer in progress again, the bearer turns busy and
    // the step screen opens; the board is given the transfer before that screen starts.
    if (idEstado > codes::EstadoPendiente) {
        m_board.setTrasladoEnCurso(traslado);
        m_board.setEstadoCamillero(false);
        onBtnContinuar();
    }
}

// The record has not been touched at this point, so the card stays postponed and the bearer can
// try again.
void board::ReasonPanels::onReanudarSinPausa()
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Reanudar"),
                                  QStringLiteral("Todavía no se puede reanudar el traslado: no se encontró el estado en "
                                                 "que quedó. Vuelva a intentarlo cuando haya conexión."));
}

// Cancel.

void board::ReasonPanels::btnCancelarTraslado(qint32 idTraslado)
{
    openReasonPanel(m_pnlCancelar, codes::ClaseCancelar, idTraslado);
}

void board::ReasonPanels::btnCancelarTrasladoVolver()
{
    m_pnlCancelar->hide();
    m_panelOn = 0;
}

void board::ReasonPanels::btnCancelarTrasladoOk()
{
    if (!stillActionable(m_trasladoTmp, false))
        return;
    const auto reason = reasonOf(m_pnlCancelar, QStringLiteral("Por favor ingrese un motivo para la cancelación"));
    if (!reason)
        return;
    const auto traslado = trasladoTmp();
    if (!traslado) {
        m_services.log.line(QStringLiteral("Transfer %1 to cancel is no longer held").arg(m_trasladoTmp));
        m_pnlCancelar->hide();
        return;
    }
    if (!data::GenericDataManagement::canStoreChange())
        return; // the panel stays, with the reason given
    // Cleared before the state changes: a cancelled transfer is no longer among the open ones, and
    // a refresh during the notice would otherwise close the panel and announce it as unavailable.
    m_panelOn = 0;
    // No pause is stored, unlike a postponement: there is no state to come back to.
    traslado->idEstado = codes::EstadoCancelado;
    service()->updateTraslado(*traslado);
    recordObservation(*traslado, codes::ObservacionCancelacion, *reason);
    m_board.status().recordEvent(codes::EventoCancelado, QStringLiteral("Traslado cancelado para (%1)-%2")
                                            .arg(traslado->numeroAdmision.value_or(QString()), apellidoDe(*traslado)));
    showDialog(Icon::OK, QStringLiteral("Cancelado"), QStringLiteral("El traslado fué cancelado"),
               [this] { canceladoFinal(); });
}

void board::ReasonPanels::canceladoFinal()
{
    closeReasonPanel(m_pnlCancelar);
}

// The detail panel of the reason panels.

void board::ReasonPanels::showInProgress(qint32 idTraslado)
{
    // A reason panel open on another transfer (a postponed card's cancel) keeps showing it.
    for (kit::Panel *panel : {m_pnlCancelar, m_pnlPausar})
        if (!panel->shown() || m_trasladoTmp == idTraslado)
            populateTraslado(panel);
}

// Works out the site the bearer leaves and the one to reach next, for the labels and the current
// ids. Example: a round trip from site 4 with destinations 7 and 9, where the leg is 1 to 1, sets
// both sites to 9, and then m_destinoActual becomes 4, the way back.
void board::ReasonPanels::setLeg(const Traslado &traslado, const RefList<TrasladoDestino> &destinos)
{
    auto *service = data::GenericDataManagement::Instance();
    if (!service)
        return;
    std::vector<qint32> sites;
    for (const auto &destino : destinos)
        sites.push_back(destino->idDestino);
    const transfer::Leg leg = transfer::panelLeg(sites, traslado.idSitioActual, traslado.idEstado);
    // Turns a leg position into a site. The origin has its own marker, tested before the index
    // range; with destinations 7 and 9, position 1 gives site 9 and position 2 gives null.
    auto siteOf = [&](int position) -> Ref<Sitio> {
        if (position == transfer::kLegOrigin)
            return service->getSitiosByID(traslado.idSitioOrigen);
        if (position >= 0 && size_t(position) < sites.size())
            return service->getSitiosByID(sites[size_t(position)]);
        return nullptr;
    };
    m_origen = siteOf(leg.from);
    m_destino = siteOf(leg.to);
    // An id of 0 stands for no site, when the position is out of range or the site is not known.
    m_origenActual = m_origen ? m_origen->idSitio : 0;
    m_destinoActual = m_destino ? m_destino->idSitio : 0;
    // At the last of several destinations a round trip heads back to the origin next.
    if (traslado.idaYVuelta && leg.from == leg.to && leg.to > 0)
        m_destinoActual = traslado.idSitioOrigen;
}


void board::ReasonPanels::populateTraslado(kit::Panel *panel)
{
    // With nothing in progress the panel describes the card that could be started next.
    fillTraslado(panel, m_board.trasladoEnCurso() ? m_board.trasladoEnCurso() : m_board.cards().startCard());
}

void board::ReasonPanels::fillTraslado(kit::Panel *panel, const Ref<Traslado> &traslado)
{
    auto *gdm = service();
    kit::Element *at = panel ? panel->find(u"Traslado") : nullptr;
    // Everything needed is gathered before anything is changed, so a missing service, element or
    // view leaves both the labels and the current leg untouched.
    const auto view = gdm && at ? board::TransferView::look(*gdm, data::TransferParts(*gdm), traslado) : std::nullopt;
    if (!view)
        return; // the panel keeps what it showed
    // Must come before the labels: the origin and destination texts below are read from the sites
    // it sets.
    setLeg(*view->traslado, view->destinos);
    board::fillSummary(*at, *view, board::SummaryUse::Panel, false, *this);
    // Round trip applies only to persons: anything else shows "N/A", a person "SI" or "NO".
    const bool persona = view->paciente->tipoPaciente == codes::PacientePersona;
    at->get<kit::Label>(u"pnlTipoTraslado/lblTipoTraslado")
        ->setText(!persona ? QStringLiteral("N/A") : traslado->idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));
    // An unknown site empties the label, so the previous transfer's site does not remain on the
    // panel.
    at->get<kit::Label>(u"pnlOrigen/lblOrigen")->setText(m_origen ? transfer::upperTrim(m_origen->nombre) : QString());
    at->get<kit::Label>(u"pnlDestino/lblDestino")->setText(m_destino ? transfer::upperTrim(m_destino->nombre) : QString());
}
