#pragma once

// What the module camillero_media offers the application: the camera code reader and the sound
// player, which bring Qt Multimedia and ZXing-C++ with them. The application loads the module
// when the scanner first opens or the first sound plays, never at start-up. Both sides are built
// by this project with the same compiler and Qt, so C++ and Qt types may cross.

#include <QImage>
#include <functional>
#include <memory>

namespace platform {
class CodeReader;
class SoundPlayer;
class Scheduler;
class Log;
}

namespace app {

class MediaModule {
public:
    // A reader whose camera always sees one picture, and how to change that picture.
    struct StillImageReader {
        std::unique_ptr<platform::CodeReader> reader;
        std::function<void(const QImage &)> show;
    };

    virtual ~MediaModule() = default;
    // The device's camera (asking for its permission first).
    virtual std::unique_ptr<platform::CodeReader> cameraReader(platform::Log &log) = 0;
    virtual StillImageReader stillImageReader(platform::Scheduler &scheduler, platform::Log &log) = 0;
    virtual std::unique_ptr<platform::SoundPlayer> soundPlayer(platform::Log &log) = 0;
};

} // namespace app

// The module's one entry point, found by name; each call makes a new object.
extern "C" using CamilleroMediaFactory = app::MediaModule *();
inline constexpr const char *CamilleroMediaFactoryName = "camillero_media_module";
