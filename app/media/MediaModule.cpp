// The module camillero_media: the camera code reader and the sound player over Qt Multimedia and
// ZXing-C++.
#include "MediaModule.h"

#include "platform/media/CameraFrameSource.h"
#include "platform/media/QtSoundPlayer.h"
#include "platform/media/StillImageFrameSource.h"
#include "platform/media/VideoCodeReader.h"

namespace {

using namespace platform::media;

// Holds no state of its own: every call builds a fresh object that the caller owns, wired to the
// log it passes in.
class Module final : public app::MediaModule {
public:
    std::unique_ptr<platform::CodeReader> cameraReader(platform::Log &log) override
    {
        return std::make_unique<VideoCodeReader>(
            std::make_unique<CameraFrameSource>(log, std::make_unique<DesktopCameraPermission>()), log);
    }

    StillImageReader stillImageReader(platform::Scheduler &scheduler, platform::Log &log) override
    {
        auto source = std::make_unique<StillImageFrameSource>(scheduler);
        // The pointer is taken before the move empties `source`. The reader then owns the source
        // and the `show` function merely points at it, so `show` must not be called once the
        // reader is gone.
        StillImageFrameSource *still = source.get();
        return {std::make_unique<VideoCodeReader>(std::move(source), log), [still](const QImage &image) { still->setImage(image); }};
    }

    std::unique_ptr<platform::SoundPlayer> soundPlayer(platform::Log &log) override
    {
        return std::make_unique<QtSoundPlayer>(log);
    }
};

} // namespace

// The unmangled name must stay equal to CamilleroMediaFactoryName, by which the module is looked
// up.
extern "C" Q_DECL_EXPORT app::MediaModule *camillero_media_module()
{
    return new Module;
}
