#pragma once

#include "ui/kit/Element.h"

#include <functional>

namespace kit {

class Label;
class Image;

// A button of the layout. It is bound to one handler ("DialogManagement.onBtnOk", optionally with
// an argument text, e.g. a card's position) so a scenario can find "the button bound to H with A".
// Its caption is the optional child Label "Text"; its background the optional child Image "Image".
class Button : public Element {
    Q_OBJECT
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
    Q_PROPERTY(QString handler READ handler NOTIFY bindingChanged)
    Q_PROPERTY(QString argument READ argument NOTIFY bindingChanged)
    Q_PROPERTY(QObject *caption READ captionObject NOTIFY elementsChanged)
    Q_PROPERTY(QObject *background READ backgroundObject NOTIFY elementsChanged)

public:
    using Action = std::function<void()>;

    explicit Button(const QString &name);
    QString kind() const override { return QStringLiteral("Button"); }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);

    // Replaces the bound action; an empty action makes the button do nothing.
    void bind(const QString &handler, Action action, const QString &argument = {});
    QString handler() const { return m_handler; }
    QString argument() const { return m_argument; }
    bool isBoundTo(const QString &handler, const QString &argument = {}) const;

    // Runs the action only when the button can be pressed: interactable and shown with all its
    // ancestors, and let through by the press guard (PressGuard.h). Returns whether it ran.
    Q_INVOKABLE bool click();

    // The screen (PressGuard's count of changes) on which this button last acted without changing it.
    quint64 spentAt() const { return m_spentAt; }
    void setSpentAt(quint64 changes) { m_spentAt = changes; }

    Label *caption() const;
    Image *background() const;
    // Makes the caption child when the layout did not, then sets its text.
    void setCaption(const QString &text);

signals:
    void interactableChanged();
    void bindingChanged();
    void clicked();

protected:
    void copyOwnState(const Element &from) override;

private:
    QObject *captionObject() const;
    QObject *backgroundObject() const;

    bool m_interactable = true;
    QString m_handler;
    QString m_argument;
    Action m_action;
    quint64 m_spentAt = ~quint64(0);
};

} // namespace kit
