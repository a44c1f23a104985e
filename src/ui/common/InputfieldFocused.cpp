/*
 * Keeps one field's rest rectangle ready and publishes it through the panel's InputFieldActive and
 * childRectTransform in every frame in which the field is focused, interactable and shown. start()
 * must succeed first; until then change reports are dropped.
 */
#include "ui/common/InputfieldFocused.h"

#include "ui/common/InputfieldSlideScreen.h"
#include "ui/kit/InputField.h"

InputfieldFocused::InputfieldFocused(InputfieldSlideScreen &slideScreen, kit::InputField &inputField)
    : m_slideScreen(slideScreen), m_inputField(&inputField)
{
}

void InputfieldFocused::start()
{
    if (m_started || !m_inputField || !m_slideScreen.panel())
        return;
    m_started = true;
}

void InputfieldFocused::fieldChanged()
{
    if (!m_started || !m_inputField)
        return;
    m_restRect = m_slideScreen.restRectInPixels(m_inputField->screenRect());
}

void InputfieldFocused::frameStep()
{
    // A watcher made before the panel could be found catches up here and takes its first
    // rectangle.
    if (!m_started) {
        start();
        fieldChanged();
    }
    if (!m_started || !m_inputField || !m_inputField->focused() || !m_inputField->interactable() || !m_inputField->shownInTree())
        return;
    m_slideScreen.InputFieldActive = true;
    m_slideScreen.childRectTransform = m_restRect;
}
