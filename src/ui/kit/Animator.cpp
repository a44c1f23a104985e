/*
 * Holds one current state name and signals every play, but a stop only when a state was set.
 */
#include "ui/kit/Animator.h"

namespace kit {

Animator::Animator(const QString &name) : Element(name) {}

void Animator::play(const QString &state)
{
    m_state = state;
    emit played(state);
}

void Animator::stop()
{
    if (m_state.isEmpty())
        return;
    m_state.clear();
    emit played(m_state);
}

} // namespace kit
