#pragma once

// The parts of the phone that outlive one session: its clock and network, closing the
// application, push messaging and how a session's camera reader is made. A run gets them whole
// from whoever starts it: the desktop's own for the application, the scenario runner's for a
// scenario, through the same interfaces, so nothing else knows which it has.

#include "media/MediaModule.h"

#include <functional>
#include <memory>

namespace platform {
class AppCloser;
class Clock;
class Log;
class PushClient;
class Reachability;
class Scheduler;
}

namespace app {

struct DeviceParts {
    DeviceParts();
    DeviceParts(DeviceParts &&) noexcept;
    DeviceParts &operator=(DeviceParts &&) noexcept;
    ~DeviceParts();

    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::Reachability> network;
    std::unique_ptr<platform::AppCloser> closer;
    std::unique_ptr<platform::PushClient> push;
    // The camera reader, made from the media module when the scanner first opens.
    using MakeCodeReader = std::function<MediaModule::StillImageReader(MediaModule &, platform::Scheduler &, platform::Log &)>;
    MakeCodeReader codeReader;
    // Whether --demo opens the dispatcher's console in a browser beside the window.
    bool openConsole = true;
};

// The desktop's: the system clock and network, closing quits the event loop, a push client that
// finds no push service, the device's camera.
DeviceParts desktopParts();

} // namespace app
