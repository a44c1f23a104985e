#pragma once

#include "ui/kit/Element.h"

namespace kit {

// The scroll position of a list, 0..1. Which end 0 is belongs to the layout.
class ScrollBar : public Element {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ScrollBar(const QString &name);
    QString kind() const override { return QStringLiteral("ScrollBar"); }

    double value() const { return m_value; }
    void setValue(double value); // clamped to 0..1; NaN is ignored
    // From QML: the bearer dragged the list; the view is already there.
    Q_INVOKABLE void drag(double value);

signals:
    void valueChanged();
    // Code set the value: the view should bring its layout up to date and jump there now.
    void valueForced();

protected:
    void copyOwnState(const Element &from) override { drag(static_cast<const ScrollBar &>(from).m_value); }

private:
    double m_value = 0.0;
};

} // namespace kit
