/*
 * Compares a running count of screen changes around a button's action. The caller reads
 * screenChanges() before the action and passes it to acted() after; admits() then judges the next
 * press.
 */
#include "ui/kit/PressGuard.h"

#include "ui/kit/Button.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcKit)

namespace kit {
namespace {

quint64 s_screenChanges = 0;

} // namespace

quint64 screenChanges()
{
    return s_screenChanges;
}

void noteScreenChange()
{
    ++s_screenChanges;
}

PressGuard::PressGuard(platform::Scheduler &scheduler) : m_scheduler(scheduler) {}

PressGuard::~PressGuard()
{
    m_hold.stop();
}

bool PressGuard::admits(const Button &button) const
{
    if (m_hold.active()) {
        qCInfo(lcKit) << "press on" << button.path() << "ignored: the screen changed under the finger";
        return false;
    }
    if (button.spentAt() == screenChanges()) {
        qCInfo(lcKit) << "press on" << button.path() << "ignored: it already acted on this screen";
        return false;
    }
    return true;
}

void PressGuard::acted(Button *button, quint64 changesBefore)
{
    const quint64 after = screenChanges();
    if (after == changesBefore) {
        // Nothing changed: with the count still at 7, the button is spent at 7 and refused until
        // noteScreenChange() makes it 8.
        if (button)
            button->setSpentAt(after);
        return;
    }
    m_hold.stop();
    // The callback is empty because only the timer's active state matters.
    m_hold = m_scheduler.once(Hold, [] {});
}

} // namespace kit
