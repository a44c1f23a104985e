#pragma once

// What outlives one session of the application inside this process: the log, the device's parts
// (DeviceParts.h), the window's facts, the embedded demo service.

#include "DeviceParts.h"

#include "platform/Log.h"
#include "platform/WindowFacts.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace app {

class DemoModule;
struct Options;

struct Environment {
    // --demo and its options start the embedded service.
    Environment(DeviceParts parts, const Options &options);
    ~Environment();

    platform::QtLog qtLog;
    // Only the last few lines, so a long run (a service refusing writes logs several lines a second)
    // does not grow with its log; a scenario has the texts it looks for counted from the start.
    platform::CaptureLog log;
    static constexpr qsizetype diagnosticLines = 500;
    const std::unique_ptr<platform::Clock> clock;
    const std::unique_ptr<platform::Reachability> network;
    const std::unique_ptr<platform::AppCloser> closer;
    const std::unique_ptr<platform::PushClient> push;
    const DeviceParts::MakeCodeReader makeCodeReader;
    platform::DesktopWindowFacts window;

    // --demo: the reference hospital service on a free loopback port, on a fresh database, with
    // its console; its admin interface opens to this run's own random token.
    std::unique_ptr<QTemporaryDir> demoFolder;
    std::unique_ptr<DemoModule> demoService;
    QString demoUrl;
    QString demoDir;
    QString demoAdminToken;

private:
    void startDemoService(bool openConsole, const Options &options);
    void loadDemoFixture(int port, const QString &file, QHash<QString, QJsonObject> &answers);
};

} // namespace app
