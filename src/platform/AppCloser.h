#pragma once

namespace platform {

// Closing the application, as its own "close" button does.
class AppCloser {
public:
    virtual ~AppCloser() = default;
    virtual void close() = 0;
    virtual bool closeRequested() const = 0;
};

} // namespace platform
