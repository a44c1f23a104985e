#pragma once

#include "platform/CodeReader.h"
#include "platform/media/CodeDecoder.h"
#include "platform/media/DecodeWorker.h"

#include <QPointer>
#include <QRectF>
#include <QVideoSink>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class Log;
}

namespace platform::media {

class FrameSource;

// The code reader over a frame source: every frame the source shows goes to one decode worker
// (dropped while it is busy) and to the preview, if one is attached. The first text of a reading
// is delivered on this object's thread; after it no frame is decoded until reset() and start().
class VideoCodeReader final : public CodeReader {
public:
    VideoCodeReader(std::unique_ptr<FrameSource> source, Log &log);
    ~VideoCodeReader() override;

    void reset() override;
    void start() override;
    void stop() override;
    bool running() const override { return m_running; }
    void setTorch(bool on) override;
    CameraAvailability availability() const override;
    void setDecodeArea(const QRectF &area) override;
    void setPreview(QObject *videoSink) override;

    FrameSource &source() const { return *m_source; }
    DecodeWorker::Counts counts() const { return m_worker->counts(); }
    // Blocks until the frame in hand is decoded (tests and benchmarks).
    void waitIdle() { m_worker->waitIdle(); }

private:
    void frameArrived(const QVideoFrame &frame);
    void found(quint64 reading, const QString &text);

    std::unique_ptr<FrameSource> m_source;
    Log &m_log;
    CodeDecoder m_decoder;
    std::unique_ptr<DecodeWorker> m_worker;
    QObject m_context; // this thread's end of the frame and preview connections
    QPointer<QVideoSink> m_preview;
    std::atomic<bool> m_previewing{false};
    mutable std::mutex m_areaMutex;
    QRectF m_area{0, 0, 1, 1};
    std::atomic<quint64> m_reading{0};
    std::atomic<bool> m_looking{false};
    bool m_running = false;
};

} // namespace platform::media
