#pragma once

// What the step screen and the board ask of the code scanner (ScanManagement), found as the
// board shell is.

#include "data/ScreenCalls.h"

#include <QString>
#include <functional>

namespace shell {

class Scanner : public data::ScreenCall<Scanner> {
public:
    using OkCallback = std::function<void(const QString &)>;
    using CancelCallback = std::function<void()>;
    // How the text being handed over was read.
    enum class Source { None, Camera, HardwareScanner, Typed };

    virtual ~Scanner() = default;

    // Opens for one reading: onOk gets the text read, onCancel runs when the bearer goes back.
    virtual void init(OkCallback onOk, CancelCallback onCancel) = 0;
    // The scanner's titles: the form, the destination's caption and what to read.
    virtual void setWindow(const QString &tFormulario, const QString &tDestino, const QString &Dest) = 0;
    // The reading asked for is a patient's wristband.
    virtual void setWristband(bool wristband) = 0;
    // While the success callback runs: how its text was read; None at any other time.
    virtual Source readingSource() const = 0;
    // What the step screen made of that text (the sound, the vibration).
    virtual void readingChecked(bool matched) = 0;
    // The camera stops under a screen on top (the chat) and goes on after it.
    virtual void stop() = 0;
    virtual void play() = 0;
    virtual bool isOpen() const = 0;
    // The session ends: the scanner closes without calling back.
    virtual void closeAll() = 0;
};

} // namespace shell
