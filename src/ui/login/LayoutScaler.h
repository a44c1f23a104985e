#pragma once

#include "ui/kit/Element.h"

#include <QSize>

// The element "MainScreen" with the layout scaler's reference resolution: the screen layout is
// drawn for this many reference pixels and scaled to the window.
class LayoutScaler : public kit::Element {
    Q_OBJECT
    Q_PROPERTY(QSize referenceResolution READ referenceResolution NOTIFY referenceResolutionChanged)
    Q_PROPERTY(int referenceWidth READ referenceWidth NOTIFY referenceResolutionChanged)
    Q_PROPERTY(int referenceHeight READ referenceHeight NOTIFY referenceResolutionChanged)

public:
    explicit LayoutScaler(const QString &name);
    QString kind() const override { return QStringLiteral("LayoutScaler"); }

    QSize referenceResolution() const { return m_reference; }
    int referenceWidth() const { return m_reference.width(); }
    int referenceHeight() const { return m_reference.height(); }
    void setReferenceResolution(QSize reference);

signals:
    void referenceResolutionChanged();

private:
    QSize m_reference{1920, 1080};
};
