// Wake-ups of the application idle on the board: a bearer logs in, the board settles, then
// nothing happens for 60 s. The scenario runner counts, over that minute, the timer events of
// the event loop's thread (by the class of the timer's owner) and the times that thread and all
// the process's threads were woken; this program sets them against the refresh cycles (one probe
// each, every 2 s, which also writes the footer clock).
//
//     idle_wakeups_bench [--runs N] [--seconds S] [--camillero PATH] [--keep]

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

// Holds the figures of one run. readLog fills the first four from the scenario runner's own
// summary line and counts refreshCycles itself from the probe lines, so the two sides of the
// comparison come from different log lines.
struct Minute {
    int timerEvents = 0;
    // Kept as the raw text between the summary's parentheses; main prints it run by run, since it
    // has no median.
    QString byOwner;
    int loopWakeups = 0;
    int threadWakeups = 0;
    int refreshCycles = 0;
};

// Returns 1 so that main can print and leave in one statement. Texts raised after the progress
// dots have begun start with a newline, to keep them off that line.
int fail(const QString &text)
{
    std::fprintf(stderr, "idle_wakeups_bench: %s\n", qPrintable(text));
    return 1;
}

// The measured wait has to come last and last exactly `seconds`: readLog finds its summary by that
// length and counts the probes back from its stamp. The 10 s wait before it keeps the login's work
// out of the count.
QString scenario(int seconds)
{
    return QStringLiteral("until 30 expect LoginManagement/pnlLogin shown\n"
                          "type LoginManagement/pnlLogin/txtUsuario \"jperez\"\n"
                          "type LoginManagement/pnlLogin/txtPassword \"camilla1\"\n"
                          "press LoginManagement.btnLogin\n"
                          "until 20 expect MenuManagement/lblEstadoCamillero text \"DISPONIBLE\"\n"
                          "# The login's writes go out, the board's first animations end, the network\n"
                          "# backend loads: then the bearer leaves the phone alone.\n"
                          "wait 10\n"
                          "wait %1\n")
        .arg(seconds);
}

// Returns nothing, with `why` set, when no summary of a wait of `seconds` is found. A log that
// cannot be opened ends the same way, because readStampedLog then gives an empty list.
std::optional<Minute> readLog(const QString &logFile, int seconds, QString *why)
{
    // Groups are the seconds, the timer events, the owners, the loop thread's wake-ups and those
    // of all threads. The owners' group is greedy, so parentheses inside that text do not cut it
    // short.
    static const QRegularExpression waited(
        QStringLiteral(R"(waited (\d+) s: (\d+) timer events \((.*)\); loop thread woke (\d+) times; all threads (\d+))"));
    // Probe times are collected first and counted after the loop, because the window they must
    // fall in is known only once the summary's stamp has been read.
    std::vector<double> probes;
    std::optional<Minute> minute;
    double end = 0;
    for (const boardbench::LogLine &l : boardbench::readStampedLog(logFile)) {
        const QString &line = l.text;
        const double at = l.atMs / 1000.0;
        if (line.contains(QLatin1String("Calling: ")) && line.contains(QLatin1String("/checkConnection")))
            probes.push_back(at);
        const auto match = waited.match(line);
        // The length tells the measured wait from the settling one. With --seconds 10 both have
        // the same length, and the later line wins because each match overwrites the one before.
        if (match.hasMatch() && match.captured(1).toInt() == seconds) {
            minute = Minute{match.captured(2).toInt(), match.captured(3), match.captured(4).toInt(),
                            match.captured(5).toInt(), 0};
            end = at;
        }
    }
    if (!minute) {
        *why = QStringLiteral("the scenario logged no %1 s wait").arg(seconds);
        return std::nullopt;
    }
    // The window is open at its start and closed at its end: for a summary stamped 2800.0 after 60
    // s, a probe at 2740.0 is left out and one at 2800.0 counts.
    minute->refreshCycles = int(std::count_if(probes.begin(), probes.end(),
                                              [&](double at) { return at > end - seconds && at <= end; }));
    return minute;
}

// `runs` must not be empty, as the median, front and back are read unchecked. main ensures it:
// there is at least one run, and a run that yields no Minute ends the program.
template <class Get>
void printSpread(const char *what, const std::vector<Minute> &runs, Get get)
{
    std::vector<int> values;
    for (const Minute &m : runs)
        values.push_back(get(m));
    std::sort(values.begin(), values.end());
    // For an even number of runs this is the upper of the two middle values: 3 runs take index 1,
    // 4 runs take index 2.
    std::printf("  %-48s median %5d   [%d..%d]\n", what, values[values.size() / 2], values.front(), values.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Needs the application object above, from which Qt works out the folder of the executable.
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wake-ups of camillero idle on the board"));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Idle minutes, each in a run of its own."), QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Length of the idle time."), QStringLiteral("S"), QStringLiteral("60"));
    // The default is found from the benchmark's own folder, not the current one: from
    // /b/bench/board it becomes /b/app/camillero once cleanPath has folded the dots.
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({runs, seconds, camillero, keep});
    parser.process(application);
    // Text that is not a number converts to 0, so the lower bounds also catch bad input: it gives
    // one run here and 10 s of idle time below.
    const int runCount = std::max(1, parser.value(runs).toInt());
    const int idleSeconds = std::max(10, parser.value(seconds).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    if (!QFile::exists(program))
        return fail(program + QStringLiteral(" not found"));

    // Holds the script, the databases, the logs and the application's folders; its destructor
    // removes them all unless --keep is set.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString script = work.filePath(QStringLiteral("idle.scenario"));
    QString why;
    if (!boardbench::writeFile(script, scenario(idleSeconds), &why))
        return fail(why);

    std::vector<Minute> minutes;
    std::fprintf(stderr, "idle_wakeups_bench: %d runs of %d s idle on the board ", runCount, idleSeconds);
    for (int run = 0; run < runCount; ++run) {
        std::fputc('.', stderr);
        // A fresh hospital each run, so every run's bearer starts from the same board.
        service::Server server(work.filePath(QStringLiteral("hospital-%1.db").arg(run)));
        // Port 0 lets the system pick a free one, so the address for the application can be built
        // only from the value returned here.
        const int port = server.start(QStringLiteral("127.0.0.1"), 0);
        if (port <= 0)
            return fail(QStringLiteral("the reference service did not start"));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        QProcess app;
        const QString log = work.filePath(QStringLiteral("run-%1.log").arg(run));
        // The data folder is new for each run, while the settings, runtime and cache folders under
        // the work path are shared by all runs.
        boardbench::startApplication(app, program, url, work.path(), work.filePath(QStringLiteral("device-%1").arg(run)),
                                     script, log);
        // The 90 s on top cover the start, the login and the 10 s of settling: a 60 s idle time
        // gives a limit of 150,000 ms. A process that could not be started also gives false here.
        const bool ended = app.waitForFinished((idleSeconds + 90) * 1000);
        // Stopped before the outcome is looked at, so each way out below leaves with the service
        // already down.
        server.stop();
        if (!ended) {
            app.kill();
            // Waits for the killed process to be gone before the return removes the folder it
            // writes in.
            app.waitForFinished();
            return fail(QStringLiteral("\nthe application did not finish; see ") + log);
        }
        if (app.exitCode() != 0)
            return fail(QStringLiteral("\nthe scenario failed (exit %1); see %2").arg(app.exitCode()).arg(log));
        const auto minute = readLog(log, idleSeconds, &why);
        if (!minute)
            return fail(QStringLiteral("\n%1; see %2").arg(why, log));
        minutes.push_back(*minute);
    }
    std::fprintf(stderr, "\n");

    std::printf("\nIdle on the board for %d s, %d runs (a fresh hospital and device each):\n", idleSeconds, runCount);
    for (size_t i = 0; i < minutes.size(); ++i)
        std::printf("  run %zu: %d timer events (%s)\n", i + 1, minutes[i].timerEvents, qPrintable(minutes[i].byOwner));
    printSpread("refresh cycles (probes sent; they write the clock)", minutes, [](const Minute &m) { return m.refreshCycles; });
    printSpread("timer events on the event loop's thread", minutes, [](const Minute &m) { return m.timerEvents; });
    printSpread("  of them beyond the refresh cycles", minutes,
                [](const Minute &m) { return m.timerEvents - m.refreshCycles; });
    printSpread("event loop's thread woken", minutes, [](const Minute &m) { return m.loopWakeups; });
    printSpread("all threads woken", minutes, [](const Minute &m) { return m.threadWakeups; });
    std::printf("\nThe timer events include the scenario runner's own timer for the wait (one). A refresh\n"
                "cycle's exchanges wake the loop's thread again for their answers; the clock has no timer\n"
                "of its own.\n");
    const auto beyond = [](const Minute &m) { return m.timerEvents - m.refreshCycles; };
    // Judged on the worst run, not the median, so a single noisy run is enough to miss the target.
    const int worst = beyond(*std::max_element(minutes.begin(), minutes.end(),
                                               [&](const Minute &a, const Minute &b) { return beyond(a) < beyond(b); }));
    // With 30 refresh cycles, 34 timer events print +4 and are within target, while 36 print +6
    // and miss it. The verdict is only printed: the exit code is 0 either way.
    std::printf("target: at most the refresh cycles and clock ticks plus a handful (5): worst run %+d: %s\n", worst,
                worst <= 5 ? "within target" : "MISSES target");
    if (parser.isSet(keep))
        std::printf("\nwork folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
