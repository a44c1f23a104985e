#pragma once

namespace platform {

// Closing the application, as its own "close" button does.
class AppCloser {
public:
    virtual ~AppCloser() = default;
    virtual void close() = 0;
    virtual bool closeRequested() const = 0;
};

// Records the request and, unless told only to record, quits the Qt event loop on its next turn,
// so whoever drives the application still sees the request before the loop ends.
class QtAppCloser final : public AppCloser {
public:
    enum class Mode { Quit, RecordOnly };
    explicit QtAppCloser(Mode mode = Mode::Quit) : m_mode(mode) {}
    void close() override;
    bool closeRequested() const override { return m_requested; }
    void setMode(Mode mode) { m_mode = mode; }

private:
    Mode m_mode;
    bool m_requested = false;
};

// Test double.
class RecordingAppCloser final : public AppCloser {
public:
    void close() override { ++m_count; }
    bool closeRequested() const override { return m_count > 0; }
    int closeCount() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace platform
