// The refresh routine of the open board and the footer clock.
#include "ui/board/MenuManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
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
    refreshCycle(); // the first cycle runs at once
    _refreshTraslados = m_services.scheduler.repeat(kRefreshInterval, [this] { refreshCycle(); });
}

void MenuManagement::StopRefresh()
{
    _refreshTraslados.stop();
}

void MenuManagement::refreshCycle()
{
    refrescarDiaYHora();
    followTheClock();
    // A cycle does not wait for the previous one's requests; the quiet probe only calls back when
    // the server answers, and asks nothing when the device has no network.
    if (auto *utils = server::UtilsManagement::Instance()) {
        utils->isInternetAvailableInternal([ticket = data::GenericDataManagement::sessionTicket()] {
            auto *service = data::GenericDataManagement::Instance();
            if (service && ticket.current())
                service->LoadTraslados();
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
