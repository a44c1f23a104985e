#pragma once

#include "ui/kit/Panel.h"

#include <QPointF>

namespace kit {

// A panel that code moves away from its rest place, by an anchored position in layout units (y
// upwards, as the keyboard panel rises). QML reports the panel's height in layout units and how
// many screen pixels one layout unit takes.
class SlidingPanel : public Panel {
    Q_OBJECT
    Q_PROPERTY(QPointF anchoredPosition READ anchoredPosition NOTIFY anchoredPositionChanged)
    Q_PROPERTY(qreal layoutHeight READ layoutHeight WRITE setLayoutHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY layoutChanged)

public:
    using Panel::Panel;
    QString kind() const override { return QStringLiteral("SlidingPanel"); }

    QPointF anchoredPosition() const { return m_position; }
    void setAnchoredPosition(QPointF position)
    {
        if (position == m_position)
            return;
        m_position = position;
        emit anchoredPositionChanged();
    }
    qreal layoutHeight() const { return m_height; }
    void setLayoutHeight(qreal height)
    {
        if (qFuzzyCompare(height, m_height))
            return;
        m_height = height;
        emit layoutChanged();
    }
    qreal pixelRatio() const { return m_ratio; }
    void setPixelRatio(qreal ratio)
    {
        if (ratio <= 0 || qFuzzyCompare(ratio, m_ratio))
            return;
        m_ratio = ratio;
        emit layoutChanged();
    }

signals:
    void anchoredPositionChanged();
    void layoutChanged();

private:
    QPointF m_position;
    qreal m_height = 0;
    qreal m_ratio = 1;
};

} // namespace kit
