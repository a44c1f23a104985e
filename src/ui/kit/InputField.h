#pragma once

#include "ui/kit/Element.h"

#include <QRectF>

namespace kit {

// A text input field. Code sets text and focus; QML reports what the bearer types and where the
// field sits on screen, in layout units from the window's top left. The field tells the editing
// watch (the panel that moves above the keyboard) whenever its focus or place changes.
class InputField : public Element {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    Q_PROPERTY(bool password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
    Q_PROPERTY(QRectF screenRect READ screenRect WRITE setScreenRect NOTIFY screenRectChanged)

public:
    explicit InputField(const QString &name);
    ~InputField() override;
    QString kind() const override { return QStringLiteral("InputField"); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool focused() const { return m_focused; }
    // Asks for the focus (QML moves the keyboard focus to the field); blur() gives it up.
    void focus() { setFocused(true); }
    void blur() { setFocused(false); }
    bool password() const { return m_password; }
    void setPassword(bool password);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    QRectF screenRect() const { return m_screenRect; }
    void setScreenRect(const QRectF &rect);

    // From QML (and scenarios): the bearer typed, the field gained or lost focus, or ended editing.
    Q_INVOKABLE void edit(const QString &text);
    Q_INVOKABLE void setFocused(bool focused);
    Q_INVOKABLE void submit();

signals:
    void textChanged();
    void focusedChanged();
    void passwordChanged();
    void placeholderChanged();
    void interactableChanged();
    void screenRectChanged();
    void edited(const QString &text); // typed by the bearer, not set by code
    void submitted(const QString &text);

protected:
    void copyOwnState(const Element &from) override;

private:
    QString m_text;
    QString m_placeholder;
    QRectF m_screenRect;
    bool m_focused = false;
    bool m_password = false;
    bool m_interactable = true;
};

} // namespace kit
