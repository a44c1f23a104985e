/*
 * Warns the bearer about saved changes that could not be read. Both a new unread count and the
 * bearer's screens being shown or hidden lead to tell, so a count that arrives while they are
 * hidden can be told once they appear.
 */
#include "ui/common/UnreadChangesNotice.h"

#include "server/ExecutionQueueState.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Element.h"

UnreadChangesNotice::UnreadChangesNotice(const server::ExecutionQueueState &queue, const kit::Element &bearerScreens,
                                         std::function<void()> seen)
    : m_queue(queue), m_bearerScreens(bearerScreens), m_seen(std::move(seen))
{
    connect(&queue, &server::ExecutionQueueState::unreadChanged, this, &UnreadChangesNotice::tell);
    connect(&bearerScreens, &kit::Element::shownChanged, this, &UnreadChangesNotice::tell);
}

QString UnreadChangesNotice::message(int count)
{
    return count == 1 ? QStringLiteral("1 cambio guardado en el teléfono no se pudo leer y no se enviará. Revise sus traslados.")
                      : QStringLiteral("%1 cambios guardados en el teléfono no se pudieron leer y no se enviarán. Revise sus "
                                       "traslados.")
                            .arg(count);
}

void UnreadChangesNotice::tell()
{
    const int count = m_queue.unread();
    auto *dialogs = DialogManagement::Instance();
    if (count <= 0 || count == m_told || !m_bearerScreens.shown() || !dialogs)
        return;
    // Remembered before the dialog opens, so a repeated signal with the same count does not open a
    // second one; a different count does.
    m_told = count;
    dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Cambios no leídos"), message(count), [this] {
        // Cleared before m_seen runs, so a count signalled from there can be told even if it is
        // the same.
        m_told = 0;
        if (m_seen)
            m_seen();
    });
}
