/*
 * Drives the default camera through a capture session whose sink is attached at once, so frames
 * can be listened for before a camera is opened. The constructor settles the availability or
 * leaves it at Asking until the permission is answered; open() then makes the camera, and
 * setAvailability() records later changes and tells the handler. m_camera stays null until open()
 * runs, so the methods that can be called earlier test it first.
 */
#include "platform/media/CameraFrameSource.h"

#include "platform/Log.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace platform::media {

namespace {

// Codes are read well at 720 lines, and a smaller picture keeps the decoder above 30 frames per
// second: the camera format closest to 1280x720, the largest when none is that small.
QCameraFormat readingFormat(const QCameraDevice &device)
{
    // Distance is counted in pixels of area, against 921600 for 1280x720: 640x480 is 614400 away
    // and 1920x1080 is 1152000 away, so the smaller one wins. Equal distances keep the format
    // listed first, and a device that lists none gives a null format, which open() does not set.
    QCameraFormat best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QCameraFormat &format : device.videoFormats()) {
        const QSize size = format.resolution();
        const qint64 distance = std::abs(qint64(size.width()) * size.height() - 1280 * 720);
        if (distance < bestDistance) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

CameraFrameSource::CameraFrameSource(Log &log, std::unique_ptr<CameraPermission> permission)
    : m_log(log), m_permission(std::move(permission))
{
    m_session.setVideoSink(&m_sink);
    if (QMediaDevices::videoInputs().isEmpty()) {
        m_availability = CameraAvailability::NoCamera;
        m_log.line(QStringLiteral("Camera reader: this device has no camera"));
        return;
    }
    switch (m_permission->state()) {
    case CameraPermission::State::Granted:
        open();
        break;
    case CameraPermission::State::Denied:
        m_availability = CameraAvailability::Refused;
        break;
    case CameraPermission::State::Unknown:
        // A start() that comes before the answer only sets m_wanted, and the camera begins here
        // once open() has made it; a stop() in between clears the wish.
        m_permission->request([this](bool granted) {
            if (!granted) {
                m_log.line(QStringLiteral("Camera reader: the camera permission was refused"));
                setAvailability(CameraAvailability::Refused);
                return;
            }
            open();
            if (m_wanted)
                start();
        });
        break;
    }
}

CameraFrameSource::~CameraFrameSource()
{
    if (m_camera)
        m_camera->stop();
}

void CameraFrameSource::open()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    m_camera = std::make_unique<QCamera>(device);
    if (const QCameraFormat format = readingFormat(device); !format.isNull())
        m_camera->setCameraFormat(format);
    if (m_camera->isFocusModeSupported(QCamera::FocusModeAutoNear))
        m_camera->setFocusMode(QCamera::FocusModeAutoNear);
    // After a failure nothing here brings the availability back to Available, so later calls to
    // start() leave the camera stopped.
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(), [this](QCamera::Error, const QString &why) {
        m_log.line(QStringLiteral("Camera reader: the camera failed: ") + why);
        setAvailability(CameraAvailability::NoCamera);
    });
    m_session.setCamera(m_camera.get());
    setAvailability(CameraAvailability::Available);
}

void CameraFrameSource::setAvailability(CameraAvailability availability)
{
    if (availability == m_availability)
        return;
    m_availability = availability;
    // The new value is already stored when stop() and the handler run, so a handler that asks
    // availability() gets the same answer it was passed.
    if (availability != CameraAvailability::Available)
        stop();
    availabilityChanged(availability);
}

void CameraFrameSource::start()
{
    m_wanted = true;
    if (m_camera && m_availability == CameraAvailability::Available)
        m_camera->start();
}

void CameraFrameSource::stop()
{
    m_wanted = false;
    if (m_camera) {
        if (m_camera->torchMode() != QCamera::TorchOff)
            m_camera->setTorchMode(QCamera::TorchOff);
        m_camera->stop();
    }
}

bool CameraFrameSource::active() const
{
    return m_camera && m_camera->isActive();
}

bool CameraFrameSource::setTorch(bool on)
{
    const QCamera::TorchMode mode = on ? QCamera::TorchOn : QCamera::TorchOff;
    if (!m_camera || !m_camera->isTorchModeSupported(mode))
        return false;
    m_camera->setTorchMode(mode);
    return true;
}

} // namespace platform::media
