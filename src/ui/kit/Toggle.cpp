/*
 * Holds an on/off state; both setters ignore an unchanged value, so their signals mean a real
 * change, and flip goes through setOn.
 */
#include "ui/kit/Toggle.h"

#include "ui/kit/PressGuard.h"

namespace kit {

Toggle::Toggle(const QString &name, bool on) : Element(name), m_on(on) {}

void Toggle::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    noteScreenChange();
    emit onChanged();
}

void Toggle::setInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    emit interactableChanged();
}

// Unlike setOn, this does nothing while the toggle is not interactable or not shown; flipped comes
// after onChanged.
void Toggle::flip(bool on)
{
    if (!m_interactable || !shownInTree() || on == m_on)
        return;
    setOn(on);
    emit flipped(on);
}

} // namespace kit

namespace kit {

void Toggle::copyOwnState(const Element &from)
{
    // The cast is unchecked, so from must be a Toggle.
    const auto &other = static_cast<const Toggle &>(from);
    setOn(other.m_on);
    setInteractable(other.m_interactable);
}

} // namespace kit
