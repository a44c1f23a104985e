/*
 * Takes over the device's parts and, for a demo run, brings up the embedded hospital service
 * before the constructor returns. The order matters: folder, module, service, latency, fixtures,
 * faults, then the console. If the module does not load or the service does not start, demoUrl
 * stays empty and the Environment is still usable. Later troubles are logged and the start goes
 * on.
 */
#include "Environment.h"

#include "CommandLine.h"
#include "DemoFixture.h"
#include "DemoService.h"

#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/PushClient.h"
#include "platform/Reachability.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QGuiApplication>
#include <QUrl>
#include <QUuid>
#include <QTemporaryDir>
#include <cstdio>

namespace app {

// The moves empty the pointers in parts, but openConsole is a plain bool and can still be read in
// the body. The clock is in place by then, which the fixtures need.
Environment::Environment(DeviceParts parts, const Options &options)
    : log(&qtLog, diagnosticLines)
    , clock(std::move(parts.clock))
    , network(std::move(parts.network))
    , closer(std::move(parts.closer))
    , push(std::move(parts.push))
    , makeCodeReader(std::move(parts.codeReader))
{
    if (options.demo)
        startDemoService(parts.openConsole, options);
}

void Environment::startDemoService(bool openConsole, const Options &options)
{
    // A fresh demo hospital for every run, in a folder that goes with the process.
    demoFolder = std::make_unique<QTemporaryDir>();
    // Set before anything that can fail, since AppHost derives the demo's data directory from it
    // even when no service is running.
    demoDir = demoFolder->path();
    QString why;
    demoService = loadDemoModule(&why);
    if (!demoService) {
        log.line(QStringLiteral("The demo hospital service could not be loaded: ") + why);
        return;
    }
    // Two UUIDs of 16 bytes each give 64 hex digits. The service gets the token at its start, and
    // each admin request below carries the same one.
    demoAdminToken = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex() + QUuid::createUuid().toRfc4122().toHex());
    const int port = demoService->start(demoDir + QStringLiteral("/hospital.db"), demoAdminToken);
    if (port <= 0) {
        log.line(QStringLiteral("The demo hospital service could not start"));
        return;
    }
    demoUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    log.line(QStringLiteral("Demo hospital service at ") + demoUrl);
    // A latency of 250 posts {"delayMs":250}; 0 posts nothing.
    if (options.demoLatencyMs > 0) {
        const QByteArray plan = QByteArrayLiteral("{\"delayMs\":") + QByteArray::number(options.demoLatencyMs) + '}';
        if (!demoService->post(QStringLiteral("127.0.0.1"), port, QStringLiteral("/admin/faults"), plan, demoAdminToken, &why))
            log.line(QStringLiteral("The demo hospital service keeps its own pace: ") + why);
    }
    QHash<QString, QJsonObject> answers; // kept from one fixture file to the next
    for (const QString &file : options.demoFixtures)
        loadDemoFixture(port, file, answers);
    // Before the application's first request, so a scenario can play a failing start.
    if (!options.demoFault.isEmpty()
        && !demoService->post(QStringLiteral("127.0.0.1"), port, QStringLiteral("/admin/faults"), options.demoFault.toUtf8(),
                              demoAdminToken, &why))
        log.line(QStringLiteral("the service at %1 did not accept POST /admin/faults (%2)").arg(demoUrl, why));
    // The demo's dispatcher: a supervisor of the demo hospital (README).
    const QString console = demoUrl + QStringLiteral("/console/");
    std::printf("Dispatcher's console: %s (demo login: asanchez / supervisa1)\n", qPrintable(console));
    std::fflush(stdout);
    // The tests run left to right, so openUrl() is reached only when a console is wanted and there
    // is a real display; the line is logged only if that call fails.
    if (openConsole && QGuiApplication::platformName() != u"offscreen" && !QDesktopServices::openUrl(QUrl(console)))
        log.line(QStringLiteral("No browser opened the console at ") + console);
}

// Sends a fixture's requests one at a time, as a later body may use an earlier answer. The first
// failure ends this file: what was already sent stays in the service, and the caller goes on with
// the next file.
void Environment::loadDemoFixture(int port, const QString &file, QHash<QString, QJsonObject> &answers)
{
    QFile in(file);
    QString why = in.errorString();
    // One reading of the clock serves the whole file, so transfers set for 10 and 25 minutes ahead
    // lie 15 minutes apart however long the sending takes.
    const auto requests = in.open(QIODevice::ReadOnly) ? readDemoFixture(in.readAll(), clock->now(), &why) : std::nullopt;
    if (!requests) {
        log.line(QStringLiteral("The demo fixture %1 could not be read: %2").arg(file, why));
        return;
    }
    for (const FixtureRequest &r : *requests) {
        // A body that cannot be filled in sends nothing and leaves answer empty, so the single
        // test below covers both that and a failed post.
        const auto body = fixtureBody(r, answers, &why);
        const auto answer = body ? demoService->post(QStringLiteral("127.0.0.1"), port, r.path, *body, demoAdminToken, &why)
                                 : std::nullopt;
        if (!answer) {
            log.line(QStringLiteral("The demo fixture %1 stopped at %2: %3").arg(file, r.path, why));
            return;
        }
        // A name used again replaces the earlier answer, also across files. An answer that is not
        // a JSON object is kept as an empty one.
        if (!r.as.isEmpty())
            answers.insert(r.as, QJsonDocument::fromJson(*answer).object());
    }
    log.line(QStringLiteral("Demo fixture %1: %2 requests").arg(file).arg(requests->size()));
}

// The service stops before any member goes. Members are then destroyed in reverse order of
// declaration, so the service object goes before the temporary folder that holds its database.
Environment::~Environment()
{
    if (demoService)
        demoService->stop();
}

} // namespace app
