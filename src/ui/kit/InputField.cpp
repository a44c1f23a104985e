/*
 * Holds a field's state and passes changes on to QML and the editing watch. Setters drop equal
 * values, so a value echoed back by QML ends there. Text changes also count as screen changes;
 * focus and place changes are told to the current watch, if there is one.
 */
#include "ui/kit/InputField.h"

#include "ui/kit/EditingWatch.h"
#include "ui/kit/PressGuard.h"

namespace kit {

namespace {

void tellWatch(InputField &field)
{
    if (EditingWatch *watch = EditingWatch::current())
        watch->fieldChanged(field);
}

} // namespace

InputField::InputField(const QString &name) : Element(name) {}

InputField::~InputField()
{
    // Told from the destructor so the watch can let go of a field it may still refer to.
    if (EditingWatch *watch = EditingWatch::current())
        watch->fieldGone(*this);
}

void InputField::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    noteScreenChange();
    emit textChanged();
}

void InputField::edit(const QString &text)
{
    if (text == m_text)
        return;
    // Store first: whoever hears edited() already reads the new text. Once code has set "ab", an
    // edit("ab") returns above and is not reported as typed.
    setText(text);
    emit edited(text);
}

void InputField::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
    tellWatch(*this);
}

void InputField::submit()
{
    emit submitted(m_text);
}

void InputField::copyOwnState(const Element &from)
{
    const auto &other = static_cast<const InputField &>(from);
    setText(other.m_text);
    setPlaceholder(other.m_placeholder);
    setPassword(other.m_password);
    setInteractable(other.m_interactable);
    // The screen rectangle is not copied, since QML reports it for each field.
    setFocused(other.m_focused);
}

void InputField::setPassword(bool password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void InputField::setPlaceholder(const QString &placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    emit placeholderChanged();
}

void InputField::setInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    emit interactableChanged();
}

void InputField::setScreenRect(const QRectF &rect)
{
    if (rect == m_screenRect)
        return;
    m_screenRect = rect;
    emit screenRectChanged();
    tellWatch(*this);
}

} // namespace kit
