#include "Environment.h"

#include "DemoFixture.h"
#include "DemoService.h"

#include "platform/AppCloser.h"
#include "platform/DesktopPushClient.h"
#include "platform/FakePushClient.h"
#include "platform/WindowFacts.h"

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

Environment::Environment(bool scripted, bool demo, int demoLatencyMs, const QStringList &demoFixtures)
    : scripted(scripted), log(&qtLog, diagnosticLines)
{
    // A scenario must see the request to close; the window itself quits the loop.
    closer = std::make_unique<platform::QtAppCloser>(scripted ? platform::QtAppCloser::Mode::RecordOnly
                                                              : platform::QtAppCloser::Mode::Quit);
    // Scenarios drive pushes themselves; on a desktop there is no push service.
    if (scripted)
        push = std::make_unique<platform::FakePushClient>();
    else
        push = std::make_unique<platform::DesktopPushClient>();
    window = std::make_unique<platform::DesktopWindowFacts>();
    if (demo)
        startDemoService(!scripted, demoLatencyMs, demoFixtures);
}

void Environment::startDemoService(bool openConsole, int latencyMs, const QStringList &fixtures)
{
    // A fresh demo hospital for every run, in a folder that goes with the process.
    demoFolder = std::make_unique<QTemporaryDir>();
    demoDir = demoFolder->path();
    QString why;
    demoService = loadDemoModule(&why);
    if (!demoService) {
        log.line(QStringLiteral("The demo hospital service could not be loaded: ") + why);
        return;
    }
    demoAdminToken = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex() + QUuid::createUuid().toRfc4122().toHex());
    const int port = demoService->start(demoDir + QStringLiteral("/hospital.db"), demoAdminToken);
    if (port <= 0) {
        log.line(QStringLiteral("The demo hospital service could not start"));
        return;
    }
    demoUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    log.line(QStringLiteral("Demo hospital service at ") + demoUrl);
    if (latencyMs > 0) {
        const QByteArray plan = QByteArrayLiteral("{\"delayMs\":") + QByteArray::number(latencyMs) + '}';
        if (!demoService->post(QStringLiteral("127.0.0.1"), port, QStringLiteral("/admin/faults"), plan, demoAdminToken, &why))
            log.line(QStringLiteral("The demo hospital service keeps its own pace: ") + why);
    }
    QHash<QString, QJsonObject> answers; // kept from one fixture file to the next
    for (const QString &file : fixtures)
        loadDemoFixture(port, file, answers);
    // The demo's dispatcher: a supervisor of the demo hospital (README).
    const QString console = demoUrl + QStringLiteral("/console/");
    std::printf("Dispatcher's console: %s (demo login: asanchez / supervisa1)\n", qPrintable(console));
    std::fflush(stdout);
    if (openConsole && QGuiApplication::platformName() != u"offscreen" && !QDesktopServices::openUrl(QUrl(console)))
        log.line(QStringLiteral("No browser opened the console at ") + console);
}

void Environment::loadDemoFixture(int port, const QString &file, QHash<QString, QJsonObject> &answers)
{
    QFile in(file);
    QString why = in.errorString();
    const auto requests = in.open(QIODevice::ReadOnly) ? readDemoFixture(in.readAll(), clock.now(), &why) : std::nullopt;
    if (!requests) {
        log.line(QStringLiteral("The demo fixture %1 could not be read: %2").arg(file, why));
        return;
    }
    for (const FixtureRequest &r : *requests) {
        const auto body = fixtureBody(r, answers, &why);
        const auto answer = body ? demoService->post(QStringLiteral("127.0.0.1"), port, r.path, *body, demoAdminToken, &why)
                                 : std::nullopt;
        if (!answer) {
            log.line(QStringLiteral("The demo fixture %1 stopped at %2: %3").arg(file, r.path, why));
            return;
        }
        if (!r.as.isEmpty())
            answers.insert(r.as, QJsonDocument::fromJson(*answer).object());
    }
    log.line(QStringLiteral("Demo fixture %1: %2 requests").arg(file).arg(requests->size()));
}

Environment::~Environment()
{
    if (demoService)
        demoService->stop();
}

} // namespace app
