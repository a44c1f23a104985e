#pragma once

#include "platform/CodeReader.h"

#include <functional>

class QVideoSink;

namespace platform::media {

// Where the code reader's pictures come from: the device's camera, or a still image standing in
// for it. Its frames appear on sink(), on whatever thread the source delivers them.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual QVideoSink &sink() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
    // True when the torch is now in the asked state; a camera without one says false.
    virtual bool setTorch(bool on) = 0;
    virtual CameraAvailability availability() const = 0;

    void setAvailabilityHandler(std::function<void(CameraAvailability)> handler) { m_onAvailability = std::move(handler); }

protected:
    void availabilityChanged(CameraAvailability availability)
    {
        if (m_onAvailability)
            m_onAvailability(availability);
    }

private:
    std::function<void(CameraAvailability)> m_onAvailability;
};

} // namespace platform::media
