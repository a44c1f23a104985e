#include "platform/media/VideoCodeReader.h"

#include "platform/Log.h"
#include "platform/media/FrameSource.h"

namespace platform::media {

VideoCodeReader::VideoCodeReader(std::unique_ptr<FrameSource> source, Log &log) : m_source(std::move(source)), m_log(log)
{
    // The first frame of a reading and every fourth after it are searched thoroughly: a faint
    // print is read within four frames, and a frame without a code costs little more than one
    // search.
    m_worker = std::make_unique<DecodeWorker>(
        [this, current = quint64(0), frames = 0](const QVideoFrame &frame, quint64 reading) mutable {
            if (reading != current) {
                current = reading;
                frames = 0;
            }
            QRectF area;
            {
                std::lock_guard lock(m_areaMutex);
                area = m_area;
            }
            return m_decoder.decode(frame, area, frames++ % 4 == 0 ? Search::Thorough : Search::Quick);
        },
        [this](quint64 reading, const QString &text) { found(reading, text); });
    // Direct: the frame goes to the worker on the thread that delivered it, never through the
    // UI thread's queue. Only the preview is drawn from this thread.
    QObject::connect(&m_source->sink(), &QVideoSink::videoFrameChanged, &m_context,
                     [this](const QVideoFrame &frame) { frameArrived(frame); }, Qt::DirectConnection);
    m_source->setAvailabilityHandler([this](CameraAvailability availability) {
        if (availability != CameraAvailability::Available && m_running)
            stop();
        availabilityChanged(availability);
    });
}

VideoCodeReader::~VideoCodeReader()
{
    m_source->stop();
    QObject::disconnect(&m_source->sink(), nullptr, &m_context, nullptr);
    m_worker.reset();
}

void VideoCodeReader::reset()
{
    ++m_reading;
    readingStarted();
    m_looking = true;
}

void VideoCodeReader::start()
{
    if (availability() != CameraAvailability::Available) {
        m_log.line(QStringLiteral("Camera reader: no camera to start"));
        return;
    }
    m_running = true;
    m_source->start();
}

void VideoCodeReader::stop()
{
    // A text still being decoded belongs to a reading that is over.
    ++m_reading;
    m_looking = false;
    m_running = false;
    m_source->stop();
}

void VideoCodeReader::setTorch(bool on)
{
    if (!m_source->setTorch(on))
        m_log.line(QStringLiteral("Camera reader: the camera has no torch to switch ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
}

CameraAvailability VideoCodeReader::availability() const
{
    return m_source->availability();
}

void VideoCodeReader::setDecodeArea(const QRectF &area)
{
    const QRectF whole(0, 0, 1, 1);
    const QRectF searched = area.intersected(whole).isEmpty() ? whole : area.intersected(whole);
    {
        std::lock_guard lock(m_areaMutex);
        if (searched == m_area)
            return;
        m_area = searched;
    }
    m_log.line(QStringLiteral("Camera reader: searching %1% to %2% across, %3% to %4% down the picture")
                   .arg(qRound(searched.left() * 100)).arg(qRound(searched.right() * 100))
                   .arg(qRound(searched.top() * 100)).arg(qRound(searched.bottom() * 100)));
}

void VideoCodeReader::setPreview(QObject *videoSink)
{
    m_preview = qobject_cast<QVideoSink *>(videoSink);
    m_previewing = bool(m_preview);
}

void VideoCodeReader::frameArrived(const QVideoFrame &frame)
{
    if (m_looking)
        m_worker->offer(frame, m_reading);
    if (m_previewing)
        QMetaObject::invokeMethod(&m_context, [this, frame] {
            if (m_preview)
                m_preview->setVideoFrame(frame);
        });
}

void VideoCodeReader::found(quint64 reading, const QString &text)
{
    if (reading != m_reading || !m_running)
        return;
    m_looking = false;
    deliver(text);
}

} // namespace platform::media
