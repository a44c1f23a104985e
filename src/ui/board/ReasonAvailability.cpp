// What the board confirms acts on the newest record the device holds: a transfer that has left
// the bearer's list (closed, or given to another bearer) is not written again, nor a second one
// started; and a refresh that takes a transfer away closes what the board had open on it.
#include "ui/board/ReasonPanels.h"

#include "ui/board/MenuManagement.h"
#include "ui/dialogs/DialogManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

using namespace records;

namespace {

const QString kNoDisponible = QStringLiteral("El traslado ya no está disponible");
const QString kEnCurso = QStringLiteral("Ya tiene un traslado en curso");

bool inProgress(const Traslado &t)
{
    return t.idEstado > codes::EstadoPendiente && t.idEstado != codes::EstadoPausado;
}

// The dialog panel is up and still asks what the board asked.
bool asks(const kit::Panel *panel, const QString &title)
{
    const auto *label = panel ? panel->get<kit::Label>(u"Titulo") : nullptr;
    return panel && panel->shownInTree() && label && label->text() == title;
}

} // namespace

std::optional<QString> board::ReasonPanels::whyNotActionable(qint32 idTraslado, bool startsIt) const
{
    auto *gdm = data::GenericDataManagement::Instance();
    if (!gdm)
        return std::nullopt;
    // The bearer's open transfers: one closed or held by another bearer is not among them.
    const auto active = gdm->getTrasladosActivosByFecha();
    if (std::none_of(active.begin(), active.end(), [&](const auto &t) { return t->idTraslado == idTraslado; }))
        return kNoDisponible;
    if (startsIt && std::any_of(active.begin(), active.end(),
                                [&](const auto &t) { return t->idTraslado != idTraslado && inProgress(*t); }))
        return kEnCurso;
    return std::nullopt;
}

bool board::ReasonPanels::stillActionable(qint32 idTraslado, bool startsIt)
{
    const auto why = whyNotActionable(idTraslado, startsIt);
    if (!why)
        return true;
    m_services.log.line(QStringLiteral("Transfer %1 not acted on: %2").arg(idTraslado).arg(*why));
    m_panelOn = 0;
    m_dialogOn = {};
    // Shown once the dialog that asked has closed, so the shared layer it hides stays up.
    m_services.scheduler.soon([this, why = *why, ticket = data::GenericDataManagement::sessionTicket()] {
        if (ticket.current())
            showUnavailable(why);
    });
    return false;
}

void board::ReasonPanels::showUnavailable(const QString &why)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING,
                                  why == kEnCurso ? QStringLiteral("En curso") : QStringLiteral("No disponible"), why,
                                  [this] { backToBoard(); });
}

void board::ReasonPanels::backToBoard()
{
    for (kit::Panel *panel : {m_pnlPausar, m_pnlCancelar})
        panel->hide();
    m_panelOn = 0;
    m_board.setMenuActual(QStringLiteral("menu"));
}

void board::ReasonPanels::watchOpenOn(qint32 idTraslado, const QString &title)
{
    m_dialogOn = {idTraslado, title};
}

void board::ReasonPanels::closeWhatIsGone()
{
    bool closed = false;
    if (m_panelOn && !m_pnlPausar->shown() && !m_pnlCancelar->shown())
        m_panelOn = 0;
    if (m_panelOn && whyNotActionable(m_panelOn, false)) {
        m_services.log.line(QStringLiteral("Transfer %1 left the list: its reason panel closes").arg(m_panelOn));
        m_pnlPausar->hide();
        m_pnlCancelar->hide();
        m_panelOn = 0;
        closed = true;
    }
    auto *dialogs = DialogManagement::Instance();
    if (m_dialogOn.idTraslado && dialogs) {
        const bool question = asks(dialogs->pnlDialogYesNo, m_dialogOn.title);
        const bool notice = asks(dialogs->pnlDialogSimple, m_dialogOn.title);
        if (!question && !notice) {
            m_dialogOn = {}; // answered, or replaced
        } else if (whyNotActionable(m_dialogOn.idTraslado, false)) {
            m_services.log.line(QStringLiteral("Transfer %1 left the list: \"%2\" closes").arg(m_dialogOn.idTraslado).arg(m_dialogOn.title));
            m_dialogOn = {};
            question ? dialogs->onBtnNo() : dialogs->onBtnOk();
            closed = true;
        }
    }
    if (closed)
        showUnavailable(kNoDisponible);
}

void board::ReasonPanels::closeAll()
{
    for (kit::Panel *panel : {m_pnlPausar, m_pnlCancelar})
        panel->hide();
    m_panelOn = 0;
    m_dialogOn = {};
}
