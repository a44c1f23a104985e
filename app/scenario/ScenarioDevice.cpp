/*
 * Builds the device parts a scenario plays on and steers them during the run. parts() gives
 * ownership to the application and keeps plain pointers, which sessionStarted() uses, so parts()
 * has to come first. The camera calls keep no state here and go through the session's code reader.
 */
#include "ScenarioDevice.h"

#include "LazyMedia.h"
#include "Session.h"

#include "platform/AppCloser.h"
#include "platform/FakePushClient.h"

#include <QImage>

namespace scenario {

app::DeviceParts ScenarioDevice::parts()
{
    app::DeviceParts parts;
    auto clock = std::make_unique<ScenarioClock>();
    auto network = std::make_unique<NetworkSwitch>();
    auto push = std::make_unique<platform::FakePushClient>();
    // Taken before the moves below, which leave the local pointers null; valid only while the
    // receiver keeps the parts alive.
    m_clock = clock.get();
    m_network = network.get();
    m_push = push.get();
    parts.clock = std::move(clock);
    parts.network = std::move(network);
    parts.push = std::move(push);
    // The runner must see the request to close; its end quits the loop.
    parts.closer = std::make_unique<platform::QtAppCloser>(platform::QtAppCloser::Mode::RecordOnly);
    parts.codeReader = [](app::MediaModule &module, platform::Scheduler &scheduler, platform::Log &log) {
        return module.stillImageReader(scheduler, log);
    };
    // A scenario plays a phone: no browser opens beside it.
    parts.openConsole = false;
    return parts;
}

// The runner calls this after each session start, a restart included.
void ScenarioDevice::sessionStarted()
{
    m_push->completeCheck(platform::PushStatus::Available);
    m_push->completeTokenRequest(QStringLiteral("scenario-device-token-0123456789abcdef"));
}

std::optional<QString> ScenarioDevice::showCamera(app::Session &session, const QString &pictureFile)
{
    const QImage picture = pictureFile.isEmpty() ? QImage() : QImage(pictureFile);
    // An unreadable file returns before the reader is touched, so an earlier picture or denial
    // stays; an empty name passes on a null image.
    if (!pictureFile.isEmpty() && picture.isNull())
        return QStringLiteral("cannot read the picture %1").arg(pictureFile);
    session.codeReader().showStillImage(picture);
    session.codeReader().force(std::nullopt);
    return std::nullopt;
}

void ScenarioDevice::denyCamera(app::Session &session, platform::CameraAvailability why)
{
    session.codeReader().force(why);
}

std::optional<QString> ScenarioDevice::scan(app::Session &session, const QString &text)
{
    platform::CodeReader &reader = session.codeReader();
    // Checked first, so a closed scanner gets its own reason rather than the one for a repeated
    // text.
    if (!reader.running())
        return QStringLiteral("the camera reader is not running (the scanner is not open)");
    if (!reader.deliver(text))
        return QStringLiteral("the camera reader already gave its text for this reading");
    return std::nullopt;
}

} // namespace scenario
