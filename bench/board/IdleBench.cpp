// Wake-ups of the application idle on the board: a bearer logs in, the board settles, then
// nothing happens for 60 s. The scenario runner counts, over that minute, the timer events of
// the event loop's thread (by the class of the timer's owner), the frames asked of the window,
// the times that thread and all the process's threads were woken, and the processor time they
// used; this program sets them against the refresh cycles (one probe each, every 2 s, which also
// writes the footer clock) and against the floor: the one-label window of the start-up
// benchmark left alone as long, counted the same way. Runs of the two alternate.
//
//     idle_wakeups_bench [--runs N] [--seconds S] [--camillero PATH] [--window PATH] [--keep]

#include "LoadAverage.h"
#include "ScenarioRun.h"

#include "service/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One run's counts. parseWaited fills all of them but refreshCycles from the counter's line.
// readLog then counts refreshCycles from the probes in the application's log, and it stays 0 for
// the one-label window, which runFloor hands over straight from parseWaited.
struct Minute {
    int timerEvents = 0;
    QString byOwner;
    int loopWakeups = 0;
    int threadWakeups = 0;
    int frames = 0;
    double cpuMs = 0;
    int refreshCycles = 0;
};

// The counter's line: "waited 60 s: 31 timer events (QTimer 30, ...); loop thread woke 95 times;
// all threads 180; 30 frames; cpu 41.2 ms".
std::optional<Minute> parseWaited(const QString &line, int seconds)
{
    // The owners' list is matched greedily up to the last "); loop thread woke", so parentheses
    // inside an owner's name do not cut it short. The pattern is not anchored, so text before
    // "waited" on the line does no harm.
    static const QRegularExpression waited(QStringLiteral(
        R"(waited (\d+) s: (\d+) timer events \((.*)\); loop thread woke (\d+) times; all threads (\d+); (\d+) frames; cpu ([\d.]+) ms)"));
    // A line for a wait of another length is turned away, so with 60 s asked, a "waited 10 s" line
    // from the settling could not pass for the measurement.
    const auto match = waited.match(line);
    if (!match.hasMatch() || match.captured(1).toInt() != seconds)
        return std::nullopt;
    // The values go in by position: the order of the captures must stay that of Minute's fields,
    // and a field added in the middle would shift the rest.
    return Minute{match.captured(2).toInt(), match.captured(3), match.captured(4).toInt(), match.captured(5).toInt(),
                  match.captured(6).toInt(), match.captured(7).toDouble(), 0};
}

int fail(const QString &text)
{
    std::fprintf(stderr, "idle_wakeups_bench: %s\n", qPrintable(text));
    return 1;
}

// The login's writes go out, the board's first animations end, the network backend loads: then
// the bearer leaves the phone alone. The floor settles as long.
constexpr int SettleSeconds = 10;

// Two waits end the script: the settling, then the idle time that is measured. The measured one
// has to come last, because readLog keeps the last line of the asked length.
QString scenario(int seconds)
{
    return QStringLiteral("until 30 expect LoginManagement/pnlLogin shown\n"
                          "type LoginManagement/pnlLogin/txtUsuario \"jperez\"\n"
                          "type LoginManagement/pnlLogin/txtPassword \"camilla1\"\n"
                          "press LoginManagement.btnLogin\n"
                          "until 20 expect MenuManagement/lblEstadoCamillero text \"DISPONIBLE\"\n"
                          "wait %1\n"
                          "wait %2\n")
        .arg(SettleSeconds)
        .arg(seconds);
}

// Gathers, in one pass, the time of each probe and the counter's line. The probes can only be
// counted afterwards, since the idle time is known by its end, the stamp of that line.
std::optional<Minute> readLog(const QString &logFile, int seconds, QString *why)
{
    std::vector<double> probes;
    std::optional<Minute> minute;
    double end = 0;
    for (const boardbench::LogLine &l : boardbench::readStampedLog(logFile)) {
        const QString &line = l.text;
        // The stamps are in milliseconds; from here on all is in seconds, like the wait's length.
        const double at = l.atMs / 1000.0;
        if (line.contains(QLatin1String("Calling: ")) && line.contains(QLatin1String("/checkConnection")))
            probes.push_back(at);
        // A later match replaces an earlier one. This matters with --seconds 10, where the
        // settling and the idle time have the same length.
        if (auto parsed = parseWaited(line, seconds)) {
            minute = parsed;
            end = at;
        }
    }
    if (!minute) {
        *why = QStringLiteral("the log has no line of a %1 s wait").arg(seconds);
        return std::nullopt;
    }
    // Counts the probes in the stretch of the given length that ends at the counter's line, its
    // start left out and its end included. With the line at 75 s and a 60 s wait, probes at 15,
    // 17, ... 75 s give 30, not 31, and those of the login and the settling drop out.
    minute->refreshCycles = int(std::count_if(probes.begin(), probes.end(),
                                              [&](double at) { return at > end - seconds && at <= end; }));
    return minute;
}

// Median, least and greatest of one figure over the runs. The list must not be empty, which holds
// because at least one run is made. With an even number of runs the median is the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
template <class Get>
QString spread(const std::vector<Minute> &runs, Get get)
{
    std::vector<double> values;
    for (const Minute &m : runs)
        values.push_back(double(get(m)));
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 [%2..%3]")
        .arg(values[values.size() / 2], 7, 'f', 1)
        .arg(values.front(), 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

// The same getter reads both columns, so a row cannot compare two different figures.
template <class Get>
void printRow(const char *what, const std::vector<Minute> &app, const std::vector<Minute> &floor, Get get)
{
    std::printf("  %-44s %-24s %s\n", what, qPrintable(spread(app, get)), qPrintable(spread(floor, get)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wake-ups of camillero idle on the board"));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Idle minutes of each program, each in a run of its own."), QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Length of the idle time."), QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption window(QStringLiteral("window"), QStringLiteral("The one-label window."), QStringLiteral("PATH"), here + QStringLiteral("/idle_minimal_window"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({runs, seconds, camillero, window, keep});
    parser.process(application);
    // Text that is not a number converts to 0, which the lower bound turns into one run; the idle
    // time below likewise becomes 10 s.
    const int runCount = std::max(1, parser.value(runs).toInt());
    const int idleSeconds = std::max(10, parser.value(seconds).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    const QString floorProgram = QDir::cleanPath(parser.value(window));
    // Both programs are looked for before the first run, so a missing window is not found out only
    // after a whole idle time of the application.
    for (const QString &path : {program, floorProgram})
        if (!QFile::exists(path))
            return fail(path + QStringLiteral(" not found"));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString script = work.filePath(QStringLiteral("idle.scenario"));
    // Shared by the two lambdas below: each leaves its reason here before it returns nothing, and
    // the loop over the runs prints it.
    QString why;
    if (!boardbench::writeFile(script, scenario(idleSeconds), &why))
        return fail(why);

    // One idle time of the application on a fresh hospital and device.
    const auto runApplication = [&](int run) -> std::optional<Minute> {
        service::Server server(work.filePath(QStringLiteral("hospital-%1.db").arg(run)));
        // Port 0 lets the system pick a free one; the number returned goes into the address given
        // to the application.
        const int port = server.start(QStringLiteral("127.0.0.1"), 0);
        if (port <= 0) {
            why = QStringLiteral("the reference service did not start");
            return std::nullopt;
        }
        QProcess app;
        const QString log = work.filePath(QStringLiteral("run-%1.log").arg(run));
        boardbench::startApplication(app, program, QStringLiteral("http://127.0.0.1:%1").arg(port), work.path(),
                                     work.filePath(QStringLiteral("device-%1").arg(run)), script, log);
        // The script's own limits add up to 30 + 20 + 10 s before the idle time, so at 60 s it may
        // need 120 s, and the 150 s allowed here leave room for starting and quitting.
        const bool ended = app.waitForFinished((idleSeconds + 90) * 1000);
        // Stopped before the outcome is looked at, so every return below leaves no service
        // running.
        server.stop();
        if (!ended) {
            app.kill();
            app.waitForFinished();
            why = QStringLiteral("the application did not finish; see ") + log;
            return std::nullopt;
        }
        // A failed scenario may have stopped before the measured wait, so its log is not read.
        if (app.exitCode() != 0) {
            why = QStringLiteral("the scenario failed (exit %1); see %2").arg(app.exitCode()).arg(log);
            return std::nullopt;
        }
        auto minute = readLog(log, idleSeconds, &why);
        if (!minute)
            why += QStringLiteral("; see ") + log;
        return minute;
    };
    // One idle time of the one-label window, settled as long as the application's board.
    const auto runFloor = [&](int run) -> std::optional<Minute> {
        QProcess floor;
        const QString log = work.filePath(QStringLiteral("window-%1.log").arg(run));
        // The order of the arguments is the one the window reads: settling first, then idle time.
        boardbench::startProgram(floor, floorProgram, work.path(), log,
                                 {QString::number(SettleSeconds), QString::number(idleSeconds)});
        // The window gives up by itself 30 s after its two waits, with exit code 1, so this longer
        // limit is reached only if even that does not end it.
        if (!floor.waitForFinished((SettleSeconds + idleSeconds + 60) * 1000) || floor.exitCode() != 0) {
            floor.kill();
            floor.waitForFinished();
            why = QStringLiteral("the one-label window did not finish its wait; see ") + log;
            return std::nullopt;
        }
        for (const boardbench::LogLine &l : boardbench::readStampedLog(log))
            if (auto minute = parseWaited(l.text, idleSeconds))
                return minute;
        why = QStringLiteral("the one-label window logged no wait; see ") + log;
        return std::nullopt;
    };

    const QString loadBefore = benchsupport::loadAverage();
    // Each round adds one entry to each list and a failure ends the program, so the same index in
    // both means the same round. The figures per cycle and the list of runs below rely on it.
    std::vector<Minute> minutes, floors;
    std::fprintf(stderr, "idle_wakeups_bench: %d runs of each program, %d s idle ", runCount, idleSeconds);
    for (int run = 0; run < runCount; ++run) {
        // Alternated, and which goes first alternates too, so a drift of the load falls on both.
        for (int side = 0; side < 2; ++side) {
            std::fputc('.', stderr);
            // Round 0 runs the application and then the window, round 1 the window and then the
            // application, and so on.
            const bool app = (run + side) % 2 == 0;
            auto minute = app ? runApplication(run) : runFloor(run);
            if (!minute)
                return fail(QStringLiteral("\n") + why);
            (app ? minutes : floors).push_back(*minute);
        }
    }
    std::fprintf(stderr, "\n");

    std::printf("\nIdle for %d s, %d runs of each, alternated (the application on its board, a fresh hospital\n"
                "and device each run; the floor is the one-label window left alone as long):\n", idleSeconds, runCount);
    std::printf("  %-44s %-24s %s\n", "", "camillero on the board", "one-label window");
    printRow("processor time, all threads (ms)", minutes, floors, [](const Minute &m) { return m.cpuMs; });
    printRow("all threads woken", minutes, floors, [](const Minute &m) { return m.threadWakeups; });
    printRow("event loop's thread woken", minutes, floors, [](const Minute &m) { return m.loopWakeups; });
    printRow("timer events on the event loop's thread", minutes, floors, [](const Minute &m) { return m.timerEvents; });
    printRow("frames asked of the window", minutes, floors, [](const Minute &m) { return m.frames; });
    // The window probes nothing, so its column shows 0 here, and in the next row all its timer
    // events.
    printRow("refresh cycles (a probe each; the clock)", minutes, floors, [](const Minute &m) { return m.refreshCycles; });
    printRow("  timer events beyond the refresh cycles", minutes, floors,
             [](const Minute &m) { return m.timerEvents - m.refreshCycles; });
    // Takes each run's excess over the window of the same round, divides it by that run's refresh
    // cycles, and returns the median. With 120 wake-ups against 30 and 30 cycles, that is 3 per
    // cycle.
    const auto perCycle = [&](auto get) {
        std::vector<double> values;
        // The number of values gathered so far is also the index of the current run, so exactly
        // one must be added per run, even when it had no cycles and counts as 0. The getters for
        // whole counts return double to keep the division from dropping the fraction.
        for (const Minute &m : minutes)
            values.push_back(m.refreshCycles ? (get(m) - get(floors[values.size()])) / m.refreshCycles : 0);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("  per refresh cycle, over the floor (median): %.2f ms of processor time, %.1f wake-ups of all\n"
                "  threads, %.1f of the event loop's thread\n",
                perCycle([](const Minute &m) { return m.cpuMs; }),
                perCycle([](const Minute &m) { return double(m.threadWakeups); }),
                perCycle([](const Minute &m) { return double(m.loopWakeups); }));
    for (size_t i = 0; i < minutes.size(); ++i)
        std::printf("  run %zu: camillero %d timer events (%s); window %d (%s)\n", i + 1, minutes[i].timerEvents,
                    qPrintable(minutes[i].byOwner), floors[i].timerEvents, qPrintable(floors[i].byOwner));
    std::printf("\nThe timer events include the wait's own timer (one). A refresh cycle's exchanges wake the\n"
                "loop's thread again for their answers, and the network's threads; the clock has no timer of\n"
                "its own and draws a frame only when its minute changes.\n");
    // With 31 timer events and 30 cycles this gives 1, which is the wait's own timer.
    const auto beyond = [](const Minute &m) { return m.timerEvents - m.refreshCycles; };
    // The target is held against the worst run, not the median, so one restless run is enough to
    // miss it.
    const int worst = beyond(*std::max_element(minutes.begin(), minutes.end(),
                                               [&](const Minute &a, const Minute &b) { return beyond(a) < beyond(b); }));
    // The sign is printed because the figure can be negative, when a run had fewer timer events
    // than probes. A missed target is only reported: the program still exits with 0.
    std::printf("target: timer events at most the refresh cycles plus a handful (5): worst run %+d: %s\n",
                worst, worst <= 5 ? "within target" : "MISSES target");
    std::printf("load average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    if (parser.isSet(keep))
        std::printf("\nwork folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
