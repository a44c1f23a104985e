#pragma once

// The phone a scenario plays: the device's parts (app::DeviceParts) with the ones the runner
// drives in their place. A clock it can stop and step ahead, a network it can switch off, a
// closing that is only recorded, a push service that answers as the runner says, and a camera
// that sees the picture the runner shows it.

#include "DeviceParts.h"

#include "platform/Clock.h"
#include "platform/CodeReader.h"
#include "platform/Reachability.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {
class FakePushClient;
}
namespace app {
class Session;
}

namespace scenario {

// The device's reachability, unless the runner switched the network off.
class NetworkSwitch final : public platform::Reachability {
public:
    NetworkSwitch() { connect(&m_system, &Reachability::changed, this, &Reachability::changed); }
    bool reachable() const override { return m_on && m_system.reachable(); }
    void set(bool on)
    {
        if (std::exchange(m_on, on) != on)
            emit changed();
    }

private:
    platform::SystemReachability m_system;
    bool m_on = true;
};

// The device's clock, which the runner can stop at an instant and let go again, and step ahead
// (keys typed at a given pace take no real time).
class ScenarioClock final : public platform::Clock {
public:
    QDateTime now() const override { return m_frozen.isValid() ? m_frozen : m_system.now().addMSecs(m_ahead); }
    int utcOffsetSeconds() const override { return m_system.utcOffsetSeconds(); }
    void freeze(bool frozen) { m_frozen = frozen ? m_system.now().addMSecs(m_ahead) : QDateTime(); }
    void stepAhead(qint64 ms)
    {
        if (m_frozen.isValid())
            m_frozen = m_frozen.addMSecs(ms);
        else
            m_ahead += ms;
    }

private:
    platform::SystemClock m_system;
    QDateTime m_frozen;
    qint64 m_ahead = 0;
};

class ScenarioDevice {
public:
    // The parts handed to the application, once; this object keeps its hold on them.
    app::DeviceParts parts();

    ScenarioClock &clock() const { return *m_clock; }
    NetworkSwitch &network() const { return *m_network; }
    platform::FakePushClient &push() const { return *m_push; }

    // A session was started: its phone's push service answers the check and gives a token.
    void sessionStarted();

    // The session's camera decodes this text; why it could not, when it could not.
    static std::optional<QString> scan(app::Session &session, const QString &text);
    // From now on the camera sees this picture, or nothing for an empty name; why not, when it cannot.
    static std::optional<QString> showCamera(app::Session &session, const QString &pictureFile);
    // From now on the phone has no camera (NoCamera) or its permission is refused (Refused),
    // until the next showCamera().
    static void denyCamera(app::Session &session, platform::CameraAvailability why);

private:
    ScenarioClock *m_clock = nullptr;
    NetworkSwitch *m_network = nullptr;
    platform::FakePushClient *m_push = nullptr;
};

} // namespace scenario
