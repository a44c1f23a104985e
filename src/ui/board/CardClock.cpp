// The cards follow the clock: a transfer's kind depends on how soon it is due, and the service
// answers nothing when nothing changed, so the board looks at the kinds itself each period.
#include "ui/board/BoardCards.h"
#include "ui/board/MenuManagement.h"

#include "platform/Clock.h"
#include "ui/kit/Panel.h"

void MenuManagement::followTheClock()
{
    // "Realizados" or no card: no kind to follow. The rebuild makes only the changed cards.
    if (pnlMenu->shown() && m_cards->kindChangedByClock())
        populateGrid();
}
