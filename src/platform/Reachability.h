#pragma once

#include <QObject>
#include <memory>
#include <utility>

class QTimer;

namespace platform {

// Whether the device has any network at all (carrier data or local area), and a signal when that
// may have changed.
class Reachability : public QObject {
    Q_OBJECT
public:
    virtual bool reachable() const = 0;

signals:
    void changed();
};

// QNetworkInformation; no backend, or a backend that does not know, counts as reachable. The
// backend loads off the start-up path: once the event loop has run for loadDelayMs, or at
// loadBackend().
class SystemReachability final : public Reachability {
public:
    static constexpr int DefaultLoadDelayMs = 2000;
    explicit SystemReachability(int loadDelayMs = DefaultLoadDelayMs);
    ~SystemReachability() override;
    bool reachable() const override;
    void loadBackend();

private:
    std::unique_ptr<QTimer> m_load;
};

// Test double and the scenario runner's "network on|off".
class SwitchReachability final : public Reachability {
public:
    explicit SwitchReachability(bool on = true) : m_on(on) {}
    bool reachable() const override { return m_on; }
    void set(bool on)
    {
        if (std::exchange(m_on, on) != on)
            emit changed();
    }

private:
    bool m_on;
};

} // namespace platform
