// Start-up of the application on a large hospital's cached catalogue, against a one-label
// Qt Quick window started the same way: time from spawn to the first screen drawn (the login
// panel; the label) and the resident size at that moment, and from spawn to exit with the peak.
// With --baseline, another build of the application runs in the same rounds, for a before and
// after on one machine at one time. Prints figures; judges nothing by exit code except a run that
// failed.
//
// --cold empties every program's caches (QML, fontconfig's user cache) before each run, as a first
// start on a new machine finds them; --scale N makes the cached catalogue N times as large;
// --platform xcb draws on the display of $DISPLAY (Xvfb with Mesa) instead of offscreen.
//
//     startup_bench [--runs N] [--warmup N] [--cold] [--scale N] [--platform NAME] [--keep]
//                   [--camillero PATH] [--baseline PATH] ...

#include "CatalogueFixture.h"
#include "LoadAverage.h"
#include "Measure.h"
#include "ReadBufferCost.h"
#include "Report.h"

#include "platform/PrivateFolder.h"
#include "service/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace startup;

struct Paths {
    QString camillero, minimal, launcher, scenario, baseline;
};

// Restores a run's data directory: a fresh copy of `from`, or empty when `from` is empty.
bool freshDataDir(const QString &dir, const QString &from)
{
    QDir(dir).removeRecursively();
    if (!platform::makePrivateFolder(dir, nullptr)) // owner-only, as the application keeps it
        return false;
    if (from.isEmpty())
        return true;
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + name, dir + u'/' + name))
            return false;
    return true;
}

// Each program gets a QML disk cache of its own: two builds of one program share a cache's file
// names and would invalidate each other's entries at every start.
QProcessEnvironment childEnvironment(const QString &runtimeDir, const QString &cacheHome, const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QLatin1String(kStampedLogPattern));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    return env;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "startup_bench: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up of camillero against a minimal Qt Quick window"));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each program."), QStringLiteral("N"), QStringLiteral("40"));
    const QCommandLineOption warmup(QStringLiteral("warmup"), QStringLiteral("Untimed runs first."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds before a run is killed."), QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (data dirs, logs) and print its path."));
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption minimal(QStringLiteral("minimal-window"), QStringLiteral("The one-label window."), QStringLiteral("PATH"), here + QStringLiteral("/startup_minimal_window"));
    const QCommandLineOption launcher(QStringLiteral("launcher"), QStringLiteral("The measuring launcher."), QStringLiteral("PATH"), here + QStringLiteral("/startup_launcher"));
    const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("Scenario that ends at the login panel."), QStringLiteral("FILE"), here + QStringLiteral("/until_login.scenario"));
    const QCommandLineOption baseline(QStringLiteral("baseline"), QStringLiteral("Another build of the application, run in the same rounds on the large catalogue."), QStringLiteral("PATH"));
    const QCommandLineOption cold(QStringLiteral("cold"), QStringLiteral("Empty every program's cache folder before each run."));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("The cached catalogue this many times as large."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption platform(QStringLiteral("platform"), QStringLiteral("The Qt platform to draw on (offscreen, xcb)."), QStringLiteral("NAME"), QStringLiteral("offscreen"));
    parser.addOptions({runs, warmup, timeout, keep, camillero, minimal, launcher, scenario, baseline, cold, scale, platform});
    parser.process(application);

    const Paths paths{QDir::cleanPath(parser.value(camillero)), parser.value(minimal), parser.value(launcher),
                      parser.value(scenario), parser.isSet(baseline) ? QDir::cleanPath(parser.value(baseline)) : QString()};
    for (const QString &path : {paths.camillero, paths.minimal, paths.launcher, paths.scenario})
        if (!QFile::exists(path))
            return fail(path + QStringLiteral(" not found"));
    if (!paths.baseline.isEmpty() && !QFile::exists(paths.baseline))
        return fail(paths.baseline + QStringLiteral(" not found"));
    const int runCount = std::max(1, parser.value(runs).toInt());
    const int warmups = std::max(0, parser.value(warmup).toInt());

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString runtimeDir = work.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(work.filePath(QStringLiteral("logs")));

    service::Server server(work.filePath(QStringLiteral("hospital.db")));
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    if (port <= 0)
        return fail(QStringLiteral("the reference service did not start"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);

    // Stamped after the service seeded its demo hospital: the catalogue chain finds nothing new
    // in the ten lists except the unstamped transfer types.
    Findings findings;
    findings.cold = parser.isSet(cold);
    findings.platform = parser.value(platform);
    const int times = std::max(1, parser.value(scale).toInt());
    findings.scale = times;
    findings.shape.sitios *= times;
    findings.shape.usuarios *= times;
    findings.shape.accesorios *= times;
    findings.shape.others *= times;
    QString why;
    const auto newest = records::DateTime::fromQDateTime(QDateTime::currentDateTime(), records::DateTime::Kind::Unspecified);
    const QString catalogue = work.filePath(QStringLiteral("catalogue"));
    const auto cache = writeCachedCatalogue(catalogue, findings.shape, newest, &why);
    if (!cache)
        return fail(QStringLiteral("cannot write the cached catalogue: ") + why);
    findings.cache = *cache;
    findings.warmups = warmups;
    findings.minimal.label = QStringLiteral("minimal window (one label)");
    findings.large.label = QStringLiteral("camillero, large cached catalogue");
    findings.empty.label = QStringLiteral("camillero, empty data dir");
    findings.baseline.label = QStringLiteral("baseline build, large cached catalogue");
    findings.milestones = {
        {QStringLiteral("first log line"), {}, {}},
        {QStringLiteral("probe sent"), {QStringLiteral("Calling: "), QStringLiteral("/checkConnection")}, {}},
        {QStringLiteral("window made"), {QStringLiteral("Main screen compiled")}, {}},
        {QStringLiteral("catalogue chain asked"), {QStringLiteral("Calling: "), QStringLiteral("/AccesoriosCuidados")}, {}},
        {QStringLiteral("catalogue chain answered"), {QStringLiteral("OK: "), QStringLiteral("/UsuariosCamilleros")}, {}},
        {QStringLiteral("login panel shown"), {QStringLiteral("Scenario line "), QStringLiteral(" held: ")}, {}},
        // The application's own line; a build from before it has only the runner's frame.
        {kDrawn, {QStringLiteral("First screen drawn")}, {QStringLiteral("Scenario line "), QStringLiteral(" drawn: ")}},
        {kRunnerFrame, {QStringLiteral("Scenario line "), QStringLiteral(" drawn: ")}, {}},
    };
    const std::vector<Milestone> minimalMilestones{{kDrawn, {QStringLiteral("first frame drawn: ")}, {}}};

    findings.readBufferLoads = measureReadBufferLoads(catalogue, runCount);

    const int timeoutSeconds = parser.value(timeout).toInt();
    auto cacheOf = [&](const QString &name) { return work.filePath(QStringLiteral("cache-") + name); };
    auto launchWithCache = [&](const QString &name) {
        return Launch{paths.launcher, childEnvironment(runtimeDir, cacheOf(name), findings.platform), timeoutSeconds};
    };
    const QString settings = work.filePath(QStringLiteral("settings.ini"));
    auto appCommand = [&](const QString &program, const QString &dataDir) {
        return QStringList{program, QStringLiteral("--read-url"), url, QStringLiteral("--write-url"), url,
                           QStringLiteral("--data-dir"), dataDir, QStringLiteral("--settings"), settings,
                           QStringLiteral("--script"), paths.scenario};
    };
    struct Program {
        Series *series;
        QString name, path, copyFrom, cache;
        Launch launch;
    };
    std::vector<Program> programs{
        {&findings.minimal, QStringLiteral("minimal"), paths.minimal, {}, cacheOf(QStringLiteral("minimal")), launchWithCache(QStringLiteral("minimal"))},
        {&findings.large, QStringLiteral("large"), paths.camillero, catalogue, cacheOf(QStringLiteral("camillero")), launchWithCache(QStringLiteral("camillero"))},
        {&findings.empty, QStringLiteral("empty"), paths.camillero, {}, cacheOf(QStringLiteral("camillero")), launchWithCache(QStringLiteral("camillero"))}};
    if (!paths.baseline.isEmpty())
        programs.push_back({&findings.baseline, QStringLiteral("baseline"), paths.baseline, catalogue,
                            cacheOf(QStringLiteral("baseline")), launchWithCache(QStringLiteral("baseline"))});

    // The device started once before on this service: what a start saves (the transfer types,
    // which carry no stamp, merged into the cached ones) is then already in the copied files.
    if (!measure(programs[1].launch, appCommand(paths.camillero, catalogue),
                 work.filePath(QStringLiteral("logs/previous-start.log")), {}, &why)) {
        server.stop();
        return fail(QStringLiteral("the previous start failed: ") + why);
    }
    findings.cache = cacheFilesIn(catalogue);

    findings.loadBefore = benchsupport::loadAverage();
    std::fprintf(stderr, "startup_bench: %d warm-up and %d timed rounds ", warmups, runCount);
    // Interleaved, so a drift of the machine's load touches every program alike.
    for (int round = -warmups; round < runCount; ++round) {
        std::fputc(round < 0 ? 'w' : '.', stderr);
        for (const Program &p : programs) {
            const bool isApp = p.series != &findings.minimal;
            const QString dataDir = work.filePath(QStringLiteral("device-") + p.name);
            if (isApp && !freshDataDir(dataDir, p.copyFrom))
                return fail(QStringLiteral("cannot prepare ") + dataDir);
            const QString log = work.filePath(QStringLiteral("logs/%1-%2.log").arg(p.name).arg(round + warmups));
            if (findings.cold)
                QDir(p.cache).removeRecursively();
            const auto sample = measure(p.launch, isApp ? appCommand(p.path, dataDir) : QStringList{p.path}, log,
                                        isApp ? findings.milestones : minimalMilestones, &why);
            if (!sample) {
                server.stop();
                return fail(QStringLiteral("\n%1 run failed: %2").arg(p.series->label, why));
            }
            if (!sample->atMs.count(kDrawn)) {
                server.stop();
                return fail(QStringLiteral("\n%1 run logged no drawn screen: see %2").arg(p.series->label, log));
            }
            if (round >= 0)
                p.series->samples.push_back(*sample);
        }
    }
    std::fprintf(stderr, "\n");
    server.stop();
    findings.loadAfter = benchsupport::loadAverage();
    printReport(findings);
    if (parser.isSet(keep))
        std::printf("\nwork folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
