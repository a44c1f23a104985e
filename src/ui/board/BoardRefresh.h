#pragma once

#include "platform/Scheduler.h"
#include "ui/board/RefreshPace.h"

namespace kit {
class Element;
class Label;
class Panel;
} // namespace kit
namespace platform {
struct Services;
}
namespace shell {
class BoardShell;
}

namespace board {

class BoardCards;

// The open board's refresh routine: each period the footer's clock, the cards whose kind the
// clock alone has changed, and a quiet probe whose answer loads the board's chain (or, while the
// bearer walks a transfer, the walk's light load, so the console still reaches them), paced by
// the connection. At most one routine runs.
class BoardRefresh {
public:
    BoardRefresh(platform::Services &services, kit::Element &root, BoardCards &cards, shell::BoardShell &board);
    ~BoardRefresh();
    BoardRefresh(const BoardRefresh &) = delete;
    BoardRefresh &operator=(const BoardRefresh &) = delete;

    // Starting stops the routine before, so an unpaired start never leaves one behind.
    void start();
    void stop();
    bool running() const { return m_timer.active(); }
    // The footer: the bearer's name and the time.
    void refrescarDiaYHora();
    // The cards whose kind the clock alone has changed (a transfer entering the start window)
    // are made again, downloads or not.
    void followTheClock();

private:
    // The first cycle of a routine goes out even while earlier reads are still on their way.
    void cycle(bool first = false);
    void loadAfterProbe();

    platform::Services &m_services;
    BoardCards &m_cards;
    shell::BoardShell &m_board;
    kit::Panel *m_pnlMenu;
    kit::Label *m_lblFechaPie;
    kit::Label *m_lblHoraPie;
    platform::TimerHandle m_timer;
    RefreshPace m_pace;
};

} // namespace board
