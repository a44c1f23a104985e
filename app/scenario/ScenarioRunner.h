#pragma once

#include "QmlWarningWatch.h"
#include "ScenarioScript.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

namespace app {
class AppHost;
}

namespace scenario {

class BlockWatch;
class ScenarioDevice;
class WakeupCounter;

// Plays a scenario against the running application, one step after the other on the event loop,
// and ends the process with 0 when every step held, 1 otherwise ("FILE:LINE: why").
class ScenarioRunner : public QObject {
    Q_OBJECT
public:
    ScenarioRunner(app::AppHost &host, ScenarioDevice &device, ScenarioScript script);
    ~ScenarioRunner() override;
    // Starts the first session and plays the steps once its window is made.
    void start();
    // From now on each report ends with the event loop's longest block since the last report.
    void watchBlocks();

private:
    void startSession();
    // Ends the run as failed when the QML side has warned; true then.
    bool failedOnQmlWarning();
    void runNext();
    void finish(int code, const QString &why = {});
    void followWindow();
    void pollUntil();
    void untilHeld(bool drawn, bool goOnAtOnce = false);
    void logLineWritten();
    void frameSwapped();
    bool isOnScreenCheck(const ScenarioStep &step) const;
    // The step before this one was a press too: the two land as a double tap would.
    bool followsPress() const;
    void report(const ScenarioStep &step, const char *what);
    std::optional<QString> runStep(const ScenarioStep &step);
    std::optional<QString> expect(const QStringList &words, const QList<bool> &quoted);

    QmlWarningWatch m_qmlWarnings;
    app::AppHost &m_host;
    ScenarioDevice &m_device;
    ScenarioScript m_script;
    size_t m_index = 0;
    QTimer m_timer;
    std::unique_ptr<WakeupCounter> m_wakeups; // during a wait
    std::unique_ptr<BlockWatch> m_blocks;     // when asked for
    qint64 m_untilDeadline = 0;
    // Start-up figures: after an "until" on an element held, the next frame tells whether it was
    // drawn; the run ends only once that frame came (or a time passed). The checks that held since
    // the last frame, oldest first.
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_windowReady;
    std::vector<size_t> m_drawnWatches;
    std::optional<int> m_exitCode;
    bool m_untilActive = false;
    std::optional<qint64> m_pressDeadline; // a press waiting for its item to be drawn again
};

} // namespace scenario
