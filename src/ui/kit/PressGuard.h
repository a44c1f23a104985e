#pragma once

#include "platform/Registered.h"
#include "platform/Scheduler.h"

#include <QtGlobal>

namespace kit {

class Button;

// Counts the changes of what the screen shows (an element shown or hidden, a text, a picture, a
// button's binding ...), so that a press can tell whether it changed the screen.
quint64 screenChanges();
void noteScreenChange();

// Keeps a second tap of a double tap from reaching a screen the bearer has not seen yet. A press
// that changes the screen makes every button ignore presses for `Hold` (the platform's double-tap
// time); a button whose press changed nothing acts again only once the screen has changed, so it
// acts at most once per step shown. Every button asks the registered guard; without one (logic
// tests) every press acts.
class PressGuard : public platform::Registered<PressGuard> {
public:
    static constexpr platform::Duration Hold{500};

    explicit PressGuard(platform::Scheduler &scheduler);
    ~PressGuard();

    // A press changed the screen less than `Hold` ago: every button ignores presses.
    bool holding() const { return m_hold.active(); }
    // Whether a press on `button` may act now; false when a hold or the button's last press stands.
    bool admits(const Button &button) const;
    // After a button's action ran (`button` is null when the action took it down): `changesBefore`
    // is screenChanges() from just before it.
    void acted(Button *button, quint64 changesBefore);

private:
    platform::Scheduler &m_scheduler;
    platform::TimerHandle m_hold;
};

} // namespace kit
