// The cards follow the clock: a transfer's kind depends on how soon it is due, and the service
// answers nothing when nothing changed, so the board looks at the kinds itself each period.
#include "ui/board/CardKind.h"
#include "ui/board/MenuManagement.h"

#include "platform/Clock.h"
#include "ui/kit/Panel.h"

void MenuManagement::followTheClock()
{
    if (m_cardKinds.empty() || !pnlMenu->shown())
        return; // "Realizados" or no card: no kind to follow
    const auto now = records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local);
    int counter = 0;
    for (const auto &[traslado, kind] : m_cardKinds) {
        const board::CardKind due = board::cardKind(traslado->idEstado, board::minutesUntilDue(traslado->fechaHora, now), counter);
        if (board::countsForStart(due))
            ++counter;
        if (due != kind) {
            // The rebuild keeps every card whose template stays; only the changed ones are made.
            populateGrid();
            return;
        }
    }
}
