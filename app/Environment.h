#pragma once

// What outlives one run of the application inside this process: the log the runner reads, the
// network switch, the push and window doubles the runner drives, the embedded demo service.

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Reachability.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace platform {
class PushClient;
class WindowFacts;
class AppCloser;
}

namespace app {

class DemoModule;

// The device's reachability, unless the scenario runner switched the network off.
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

// The device's clock, which the scenario runner can stop at an instant and let go again, and
// step ahead (keys typed at a given pace take no real time).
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

struct Environment {
    Environment(bool scripted, bool demo, int demoLatencyMs = 0, const QStringList &demoFixtures = {});
    ~Environment();

    // A scenario plays the application: its camera sees a still picture the runner chooses.
    const bool scripted;

    platform::QtLog qtLog;
    // Only the last few lines, so a long run (a service refusing writes logs several lines a second)
    // does not grow with its log; a scenario has the texts it looks for counted from the start.
    platform::CaptureLog log;
    static constexpr qsizetype diagnosticLines = 500;
    ScenarioClock clock;
    NetworkSwitch network;
    std::unique_ptr<platform::AppCloser> closer;
    std::unique_ptr<platform::PushClient> push;
    std::unique_ptr<platform::WindowFacts> window;

    // --demo: the reference hospital service on a free loopback port, on a fresh database, with
    // its console; its admin interface opens to this run's own random token.
    std::unique_ptr<QTemporaryDir> demoFolder;
    std::unique_ptr<DemoModule> demoService;
    QString demoUrl;
    QString demoDir;
    QString demoAdminToken;

private:
    void startDemoService(bool openConsole, int latencyMs, const QStringList &fixtures);
    void loadDemoFixture(int port, const QString &file, QHash<QString, QJsonObject> &answers);
};

} // namespace app
