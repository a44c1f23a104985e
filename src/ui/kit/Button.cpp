#include "ui/kit/Button.h"

#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/PressGuard.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcKit)

namespace kit {

Button::Button(const QString &name) : Element(name) {}

void Button::setInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    noteScreenChange();
    emit interactableChanged();
}

void Button::bind(const QString &handler, Action action, const QString &argument)
{
    m_handler = handler;
    m_argument = argument;
    m_action = std::move(action);
    noteScreenChange();
    emit bindingChanged();
}

void Button::copyOwnState(const Element &from)
{
    const auto &other = static_cast<const Button &>(from);
    setInteractable(other.m_interactable);
    // The action cannot be compared: it is always taken, and announced only with a new binding.
    m_action = other.m_action;
    if (m_handler != other.m_handler || m_argument != other.m_argument) {
        m_handler = other.m_handler;
        m_argument = other.m_argument;
        noteScreenChange();
        emit bindingChanged();
    }
}

bool Button::isBoundTo(const QString &handler, const QString &argument) const
{
    return m_handler == handler && m_argument == argument;
}

bool Button::click()
{
    if (!m_interactable || !shownInTree()) {
        qCDebug(lcKit) << "press on" << path() << "ignored: not interactable or not shown";
        return false;
    }
    PressGuard *guard = PressGuard::Instance();
    if (guard && !guard->admits(*this))
        return false;
    const quint64 before = screenChanges();
    // The action may rebuild the tree this button lives in, or take it down: keep our own copy of
    // the action alive while it runs, and hear whether this button outlived it.
    Action action = m_action;
    QPointer<Button> self(this);
    emit clicked();
    if (action)
        action();
    if (auto *still = PressGuard::Instance())
        still->acted(self.data(), before);
    return true;
}

Label *Button::caption() const
{
    return get<Label>(u"Text");
}

Image *Button::background() const
{
    return get<Image>(u"Image");
}

void Button::setCaption(const QString &text)
{
    Label *label = caption();
    // The label is made on first use; later calls change its text.
    if (!label)
        label = add<Label>(QStringLiteral("Text"));
    label->setText(text);
}

QObject *Button::captionObject() const
{
    return caption();
}

QObject *Button::backgroundObject() const
{
    return background();
}

} // namespace kit
