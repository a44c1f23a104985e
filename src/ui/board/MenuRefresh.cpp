// The refresh routine of the open board and the footer clock.
#include "ui/board/MenuManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "server/DataManagement.h"
#include "server/SessionManagement.h"
#include "server/UtilsManagement.h"
#include "ui/kit/Label.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kRefreshInterval{2000};

} // namespace

// At most one routine runs: starting a new one stops the one before, so an unpaired start can
// never leave a routine behind that nobody can stop (it would go on loading after a logout).
void MenuManagement::StartRefresh()
{
    if (auto *service = data::GenericDataManagement::Instance())
        service->setMensajesRecibidos();
    _refreshTraslados.stop();
    auto *utils = server::UtilsManagement::Instance();
    auto *queue = server::SessionManagement::Instance();
    m_refreshPace.follow(utils ? &utils->connectivity() : nullptr, &m_services.reachability,
                         queue ? &queue->state() : nullptr);
    m_refreshPace.reset();
    refreshCycle(true); // the first cycle runs at once
    _refreshTraslados = m_services.scheduler.repeat(kRefreshInterval, [this] { refreshCycle(); });
}

void MenuManagement::StopRefresh()
{
    _refreshTraslados.stop();
}

// While the bearer walks a transfer the routine goes on with a light load (messages, and what
// changed of the bearer's transfers), so the console still reaches them.
void MenuManagement::refreshCycle(bool first)
{
    refrescarDiaYHora();
    if (!walkShown())
        followTheClock();
    // While the last cycle's reads are on their way another cycle would only pile more up behind
    // them on a slow network; and while the service does not answer, cycles are skipped. The
    // quiet probe only calls back when the server answers, and asks nothing without a network.
    auto *reads = server::DataManagement::Instance();
    if (reads && reads->readsInFlight() > 0 && !first)
        return;
    if (!m_refreshPace.probeThisCycle())
        return;
    if (auto *utils = server::UtilsManagement::Instance()) {
        utils->isInternetAvailableInternal([this, ticket = data::GenericDataManagement::sessionTicket()] {
            if (ticket.current())
                loadAfterProbe();
        });
    }
}

void MenuManagement::refrescarDiaYHora()
{
    const auto user = login();
    if (!user)
        return; // nobody logged in: both labels stay as they were
    lblFechaPie->setText(user->apellido.value_or(QString()) + QStringLiteral(", ") + user->nombre.value_or(QString()));
    const QTime time = m_services.clock.now().time();
    lblHoraPie->setText(QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0')));
}
