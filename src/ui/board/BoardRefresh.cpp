#include "ui/board/BoardRefresh.h"

#include "ui/board/BoardCards.h"
#include "ui/board/WalkShown.h"
#include "ui/shell/BoardShell.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "server/DataManagement.h"
#include "server/SessionManagement.h"
#include "server/UtilsManagement.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

#include <chrono>

namespace board {

namespace {

constexpr std::chrono::milliseconds kRefreshInterval{2000};

records::Ref<records::UsuarioCamillero> login()
{
    auto *calls = data::LoginCalls::current();
    return calls ? calls->getLogin() : nullptr;
}

} // namespace

BoardRefresh::BoardRefresh(platform::Services &services, kit::Element &root, BoardCards &cards, shell::BoardShell &board)
    : m_services(services), m_cards(cards), m_board(board), m_pnlMenu(root.get<kit::Panel>(u"pnlMenu")),
      m_lblFechaPie(root.get<kit::Label>(u"lblFechaPie")), m_lblHoraPie(root.get<kit::Label>(u"lblHoraPie"))
{
}

BoardRefresh::~BoardRefresh()
{
    stop();
}

// At most one routine runs: starting a new one stops the one before, so an unpaired start can
// never leave a routine behind that nobody can stop (it would go on loading after a logout).
void BoardRefresh::start()
{
    if (auto *service = data::GenericDataManagement::Instance())
        service->setMensajesRecibidos();
    m_timer.stop();
    auto *utils = server::UtilsManagement::Instance();
    auto *queue = server::SessionManagement::Instance();
    m_pace.follow(utils ? &utils->connectivity() : nullptr, &m_services.reachability, queue ? &queue->state() : nullptr);
    m_pace.reset();
    cycle(true); // the first cycle runs at once
    m_timer = m_services.scheduler.repeat(kRefreshInterval, [this] { cycle(); });
}

void BoardRefresh::stop()
{
    m_timer.stop();
}

// While the bearer walks a transfer the routine goes on with a light load (messages, and what
// changed of the bearer's transfers), so the console still reaches them.
void BoardRefresh::cycle(bool first)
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
    if (!m_pace.probeThisCycle())
        return;
    if (auto *utils = server::UtilsManagement::Instance()) {
        utils->isInternetAvailableInternal([this, ticket = data::GenericDataManagement::sessionTicket()] {
            if (ticket.current())
                loadAfterProbe();
        });
    }
}

void BoardRefresh::refrescarDiaYHora()
{
    const auto user = login();
    if (!user)
        return; // nobody logged in: both labels stay as they were
    m_lblFechaPie->setText(user->apellido.value_or(QString()) + QStringLiteral(", ") + user->nombre.value_or(QString()));
    const QTime time = m_services.clock.now().time();
    m_lblHoraPie->setText(QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0')));
}

void BoardRefresh::loadAfterProbe()
{
    auto *service = data::GenericDataManagement::Instance();
    if (!service)
        return;
    if (walkShown())
        service->LoadWhileWalking();
    else
        service->LoadTraslados();
}

// A transfer's kind depends on how soon it is due, and the service answers nothing when nothing
// changed, so the board looks at the kinds itself each period; "Realizados" has none to follow.
void BoardRefresh::followTheClock()
{
    if (m_pnlMenu->shown() && m_cards.kindChangedByClock())
        m_board.populateGrid(); // it makes only the changed cards
}

} // namespace board
