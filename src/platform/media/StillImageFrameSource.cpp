/*
 * Repeats one stored picture on the sink from a scheduler timer, which is also the only record of
 * whether the source is running.
 */
#include "platform/media/StillImageFrameSource.h"

#include "platform/media/VideoFrames.h"

#include <QVideoFrame>

namespace platform::media {

StillImageFrameSource::StillImageFrameSource(Scheduler &scheduler, Duration interval)
    : m_scheduler(scheduler), m_interval(interval)
{
}

StillImageFrameSource::~StillImageFrameSource()
{
    m_timer.stop();
}

void StillImageFrameSource::setImage(const QImage &image)
{
    // Converted once here, so show() does not repeat the work for each frame.
    m_image = image.convertToFormat(QImage::Format_ARGB32);
}

void StillImageFrameSource::start()
{
    // A second start() keeps the running timer and its rhythm.
    if (!m_timer.active())
        m_timer = m_scheduler.repeat(m_interval, [this] { show(); }, true);
}

void StillImageFrameSource::stop()
{
    m_timer.stop();
    m_torch = false;
}

bool StillImageFrameSource::setTorch(bool on)
{
    m_torch = on;
    return true;
}

void StillImageFrameSource::show()
{
    // With no picture the timer goes on, and frames begin once setImage() gives one.
    if (!m_image.isNull())
        m_sink.setVideoFrame(frameFromImage(m_image));
}

} // namespace platform::media
