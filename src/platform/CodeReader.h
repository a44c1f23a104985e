#pragma once

#include <QRectF>
#include <QString>
#include <functional>

class QObject;

namespace platform {

// Whether the device can give the scanner camera frames at all. A phone asks for the camera
// permission first; until the answer comes the reader reports Asking.
enum class CameraAvailability {
    Asking,
    Available,
    NoCamera,
    Refused,
};

// The camera code reader the scanner screen drives. Every implementation hands its callbacks to
// the UI thread before calling them, and reports each decoded text once per reading: after a
// text it decodes nothing more until it is reset and started again.
class CodeReader {
public:
    using DecodedHandler = std::function<void(const QString &)>;
    using AvailabilityHandler = std::function<void(CameraAvailability)>;

    virtual ~CodeReader() = default;
    virtual void reset() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    virtual void setTorch(bool on) = 0;
    virtual CameraAvailability availability() const = 0;
    // The part of the camera's picture to search (the scanner window), in fractions of its width
    // and height; the whole picture by default.
    virtual void setDecodeArea(const QRectF &area) { Q_UNUSED(area) }
    // A QVideoSink that shows what the camera sees (the screen's viewfinder); none to detach.
    virtual void setPreview(QObject *videoSink) { Q_UNUSED(videoSink) }

    void setDecodedHandler(DecodedHandler handler) { m_onDecoded = std::move(handler); }
    void setAvailabilityHandler(AvailabilityHandler handler) { m_onAvailability = std::move(handler); }

    // What the camera does with a decoded text; the scenario runner's "scan" calls it too.
    // False when the reader is not running or the reading already gave its text.
    bool deliver(const QString &text)
    {
        if (!running() || m_delivered || !m_onDecoded)
            return false;
        m_delivered = true;
        m_onDecoded(text);
        return true;
    }

protected:
    void readingStarted() { m_delivered = false; }
    void availabilityChanged(CameraAvailability availability)
    {
        if (m_onAvailability)
            m_onAvailability(availability);
    }

private:
    DecodedHandler m_onDecoded;
    AvailabilityHandler m_onAvailability;
    bool m_delivered = false;
};

// Test double, and the reader of a device without a camera reader of its own: it runs when told
// to and decodes only what deliver() hands it.
class FakeCodeReader final : public CodeReader {
public:
    explicit FakeCodeReader(CameraAvailability availability = CameraAvailability::Available) : m_availability(availability) {}

    void reset() override
    {
        ++resets;
        readingStarted();
    }
    void start() override
    {
        ++starts;
        m_running = true;
    }
    void stop() override
    {
        ++stops;
        m_running = false;
    }
    bool running() const override { return m_running; }
    void setTorch(bool on) override { torch = on; }
    CameraAvailability availability() const override { return m_availability; }

    void setAvailability(CameraAvailability availability)
    {
        m_availability = availability;
        availabilityChanged(availability);
    }

    int resets = 0, starts = 0, stops = 0;
    bool torch = false;

private:
    CameraAvailability m_availability;
    bool m_running = false;
};

} // namespace platform
