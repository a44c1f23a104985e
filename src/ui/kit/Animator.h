#pragma once

#include "ui/kit/Element.h"

namespace kit {

// Named animation states of a panel. QML animates on `played`; code and tests read the state.
class Animator : public Element {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY played)

public:
    explicit Animator(const QString &name);
    QString kind() const override { return QStringLiteral("Animator"); }

    QString state() const { return m_state; }
    // Plays the named state from its start, even when it is the current one.
    Q_INVOKABLE void play(const QString &state);
    Q_INVOKABLE void stop();

signals:
    void played(const QString &state); // empty when stopped

protected:
    bool sameShape(const Element &) const override { return false; }

private:
    QString m_state;
};

} // namespace kit
