#pragma once

#include "ui/kit/Element.h"

#include <functional>

// Where the key presses of a hardware scanner arrive while the camera looks for a code: QML gives
// it the keyboard focus while it is shown and hands it every key press.
class KeyInput : public kit::Element {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &text, bool enter)>;
    using kit::Element::Element;
    QString kind() const override { return QStringLiteral("KeyInput"); }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // From QML (and tests): one key press, its text and its Qt::Key.
    Q_INVOKABLE void press(const QString &text, int key);

private:
    Handler m_handler;
};
