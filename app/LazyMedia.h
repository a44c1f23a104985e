#pragma once

// The camera reader and the sound player of the application, made from the media module the
// first time they are needed: a start that never scans nor plays a sound maps none of Qt
// Multimedia, its backends and ZXing-C++.

#include "media/MediaModule.h"

#include "platform/CodeReader.h"
#include "platform/SoundPlayer.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Log;
}

namespace app {

// The module's object, or nothing and why when it cannot be loaded. The module stays loaded for
// the rest of the process.
MediaModule *mediaModule(QString *why);

// Stands for the reader the module makes; stop(), running() and the settings the screen passes
// early (decode area, preview) do not load it. Without the module there is no camera.
class LazyCodeReader final : public platform::CodeReader {
public:
    using Make = std::function<MediaModule::StillImageReader(MediaModule &)>;
    LazyCodeReader(Make make, platform::Log &log);
    ~LazyCodeReader() override;

    void reset() override;
    void start() override;
    void stop() override;
    bool running() const override;
    void setTorch(bool on) override;
    platform::CameraAvailability availability() const override;
    void setDecodeArea(const QRectF &area) override;
    void setPreview(QObject *videoSink) override;

    // What a still-image camera sees from now on (readers made for one).
    void showStillImage(const QImage &image);
    // A scenario's phone whose camera is missing or refused, whatever the reader says; none: the
    // reader's own again.
    void force(std::optional<platform::CameraAvailability> availability);
    bool loaded() const { return m_reader != nullptr; }

private:
    platform::CodeReader *reader() const;

    Make m_make;
    platform::Log &m_log;
    mutable std::unique_ptr<platform::CodeReader> m_reader;
    mutable std::function<void(const QImage &)> m_show;
    mutable bool m_failed = false;
    QRectF m_area{0, 0, 1, 1};
    QPointer<QObject> m_preview;
    QImage m_still;
    std::optional<platform::CameraAvailability> m_forced;
};

class LazySoundPlayer final : public platform::SoundPlayer {
public:
    explicit LazySoundPlayer(platform::Log &log) : m_log(log) {}
    ~LazySoundPlayer() override;
    void play(const QString &clip) override;
    // Loads the clips ahead of their first play.
    void prepare();

private:
    platform::Log &m_log;
    std::unique_ptr<platform::SoundPlayer> m_player;
    bool m_failed = false;
};

} // namespace app
