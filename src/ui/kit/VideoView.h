#pragma once

#include "ui/kit/Element.h"

#include <QPointer>
#include <QRectF>
#include <functional>

namespace kit {

// Where the camera's picture is drawn. Code says whether there is a live picture to show and
// hears where it goes; QML draws it with a video output, hands over that output's video sink and
// tells which part of the camera's picture the view shows (fractions of its width and height).
class VideoView : public Element {
    Q_OBJECT
    Q_PROPERTY(bool live READ live NOTIFY liveChanged)
    Q_PROPERTY(QRectF visibleArea READ visibleArea WRITE setVisibleArea NOTIFY visibleAreaChanged)

public:
    using Attach = std::function<void(QObject *videoSink)>;
    using Area = std::function<void(const QRectF &area)>;

    using Element::Element;
    QString kind() const override { return QStringLiteral("VideoView"); }

    bool live() const { return m_live; }
    void setLive(bool live)
    {
        if (live == m_live)
            return;
        m_live = live;
        emit liveChanged();
    }
    QRectF visibleArea() const { return m_area; }
    void setVisibleArea(const QRectF &area)
    {
        if (area == m_area)
            return;
        m_area = area;
        emit visibleAreaChanged();
        if (m_onArea)
            m_onArea(area);
    }
    void follow(Attach onAttach, Area onArea)
    {
        m_onAttach = std::move(onAttach);
        m_onArea = std::move(onArea);
    }
    // From QML: the sink of the video output now drawing it; null when it goes.
    Q_INVOKABLE void attach(QObject *videoSink)
    {
        if (m_onAttach)
            m_onAttach(videoSink);
    }

signals:
    void liveChanged();
    void visibleAreaChanged();

private:
    bool m_live = false;
    QRectF m_area{0, 0, 1, 1};
    Attach m_onAttach;
    Area m_onArea;
};

} // namespace kit
