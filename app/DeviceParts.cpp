/*
 * Puts together the desktop's set of device parts, and holds the special members of DeviceParts,
 * which need the platform classes in full.
 */
#include "DeviceParts.h"

#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/CodeReader.h"
#include "platform/DesktopPushClient.h"
#include "platform/Reachability.h"

namespace app {

// The header only forward-declares the platform classes, and a unique_ptr needs the complete type
// to delete its object. Defaulting these in the header would break files that include it alone.
DeviceParts::DeviceParts() = default;
DeviceParts::DeviceParts(DeviceParts &&) noexcept = default;
DeviceParts &DeviceParts::operator=(DeviceParts &&) noexcept = default;
DeviceParts::~DeviceParts() = default;

DeviceParts desktopParts()
{
    DeviceParts parts;
    parts.clock = std::make_unique<platform::SystemClock>();
    parts.network = std::make_unique<platform::SystemReachability>();
    parts.closer = std::make_unique<platform::QtAppCloser>();
    parts.push = std::make_unique<platform::DesktopPushClient>();
    // Runs later, when a session needs its camera. The empty second member means there is no still
    // image to show: the real camera supplies the picture.
    parts.codeReader = [](MediaModule &module, platform::Scheduler &, platform::Log &log) {
        return MediaModule::StillImageReader{module.cameraReader(log), {}};
    };
    return parts;
}

} // namespace app
