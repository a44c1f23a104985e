#pragma once

#include <functional>

namespace platform::media {

// The camera permission, asked once before the camera first starts. Qt 6.4 has no public
// permission API yet: on Android this would call QtAndroidPrivate::requestPermission for
// "android.permission.CAMERA" and answer with its future's result; a desktop needs no permission.
class CameraPermission {
public:
    enum class State { Unknown, Granted, Denied };
    virtual ~CameraPermission() = default;
    virtual State state() const = 0;
    // Calls back on the UI thread, at once when the answer is already known.
    virtual void request(std::function<void(bool granted)> answer) = 0;
};

class DesktopCameraPermission final : public CameraPermission {
public:
    State state() const override { return State::Granted; }
    void request(std::function<void(bool)> answer) override { answer(true); }
};

} // namespace platform::media
