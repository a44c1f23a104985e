/*
 * Declares a switch element whose state can be bound from QML, with one signal for a change from
 * either side and another for the user's own flips.
 */
#pragma once

#include "ui/kit/Element.h"

namespace kit {

// An on/off switch.
class Toggle : public Element {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)

public:
    explicit Toggle(const QString &name, bool on = false);
    QString kind() const override { return QStringLiteral("Toggle"); }

    bool isOn() const { return m_on; }
    void setOn(bool on);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    // From QML (and scenarios): the bearer flipped it.
    Q_INVOKABLE void flip(bool on);

signals:
    void onChanged();
    void interactableChanged();
    // Emitted by flip() only, after onChanged(); setOn() and copying don't raise it.
    void flipped(bool on);

protected:
    void copyOwnState(const Element &from) override;

private:
    // Has no default here because the constructor sets it.
    bool m_on;
    bool m_interactable = true;
};

} // namespace kit
