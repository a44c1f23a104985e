#pragma once

#include "platform/Scheduler.h"
#include "platform/media/FrameSource.h"

#include <QImage>
#include <QVideoSink>

namespace platform::media {

// A camera that always sees one picture (a printed code, or nothing to read): while started it
// shows the picture as a new frame at the camera's rate (a sink takes a frame only when it is a
// new one, as a camera's are). Scenarios and tests point it at a file;
// a desktop without a camera could offer it too.
class StillImageFrameSource final : public FrameSource {
public:
    explicit StillImageFrameSource(Scheduler &scheduler, Duration interval = Duration(33));
    ~StillImageFrameSource() override;

    // What the camera sees from now on; a null image shows nothing.
    void setImage(const QImage &image);

    QVideoSink &sink() override { return m_sink; }
    void start() override;
    void stop() override;
    bool active() const override { return m_timer.active(); }
    bool setTorch(bool on) override;
    CameraAvailability availability() const override { return CameraAvailability::Available; }
    bool torch() const { return m_torch; }

private:
    void show();

    Scheduler &m_scheduler;
    Duration m_interval;
    QVideoSink m_sink;
    QImage m_image;
    TimerHandle m_timer;
    bool m_torch = false;
};

} // namespace platform::media
