#pragma once

#include "platform/media/CameraPermission.h"
#include "platform/media/FrameSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

namespace platform {
class Log;
}

namespace platform::media {

// The device's default camera through Qt Multimedia. It asks for the permission before it first
// starts; a device without a camera, a refused permission or a camera that fails reports so,
// and the scanner offers the manual entry instead.
class CameraFrameSource final : public FrameSource {
public:
    CameraFrameSource(Log &log, std::unique_ptr<CameraPermission> permission);
    ~CameraFrameSource() override;

    QVideoSink &sink() override { return m_sink; }
    void start() override;
    void stop() override;
    bool active() const override;
    bool setTorch(bool on) override;
    CameraAvailability availability() const override { return m_availability; }

private:
    void open();
    void setAvailability(CameraAvailability availability);

    Log &m_log;
    std::unique_ptr<CameraPermission> m_permission;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    CameraAvailability m_availability = CameraAvailability::Asking;
    bool m_wanted = false; // start() came while the permission was still being asked
};

} // namespace platform::media
