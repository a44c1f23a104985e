// From the tap on "Ingresar" to the bearer's board drawn, and the longest time the event loop was
// blocked meanwhile, against one 60 Hz frame (16.7 ms). Two logins alternate round by round: on a
// service that checks the password itself and gives the device its token, and on a service of the
// bare contract, where the phone checks the typed password against the Argon2id hash it holds.
// Each run is a fresh device: the catalogue synchronised, the login panel drawn, the other screens
// built behind it while the bearer types, then the tap. The floor is the same run's longest block
// while it sat on the login panel with nothing to do.
//
//     login_bench [--runs N] [--camillero PATH] [--keep]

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
#include <map>
#include <optional>
#include <vector>

namespace {

using boardbench::LogLine;
using boardbench::Spread;
using boardbench::spread;

constexpr double FrameMs = 1000.0 / 60.0;
constexpr int CardsAtStart = 8; // jperez's board on the demo hospital
// The scenario's lines whose reports the figures come from.
constexpr int EarlyLine = 3; // the other screens built behind the login panel
constexpr int TapLine = 7;   // just before the tap: idle on the login panel
constexpr int BoardLine = 9; // the board
constexpr int CardsLine = 10; // its cards, once the first refresh after the login's writes brings them

const QString Scenario = QStringLiteral("until 30 expect LoginManagement/pnlLogin shown\n"
                                        "wait 2\n"
                                        "until 5 expect LoginManagement/pnlLogin/txtUsuario shown\n"
                                        "type LoginManagement/pnlLogin/txtUsuario \"jperez\"\n"
                                        "type LoginManagement/pnlLogin/txtPassword \"camilla1\"\n"
                                        "wait 0.5\n"
                                        "until 5 expect LoginManagement/pnlLogin/btnLogin interactable\n"
                                        "press LoginManagement.btnLogin\n"
                                        "until 20 expect MenuManagement/pnlMenu shown\n"
                                        "until 20 expect MenuManagement/pnlContent count %1\n")
                                .arg(CardsAtStart);

int fail(const QString &text)
{
    std::fprintf(stderr, "login_bench: %s\n", qPrintable(text));
    return 1;
}

struct Report {
    double atMs = 0;
    double longestBlockMs = 0;
};

// "Scenario line 9 drawn: VmRSS ...; longest block 3.2 ms", by line and what.
std::map<std::pair<int, QString>, Report> reports(const std::vector<LogLine> &lines)
{
    static const QRegularExpression form(QStringLiteral(R"(Scenario line (\d+) (held|drawn): .*; longest block ([\d.]+) ms)"));
    std::map<std::pair<int, QString>, Report> out;
    for (const LogLine &l : lines)
        if (const auto m = form.match(l.text); m.hasMatch())
            out.emplace(std::pair{m.captured(1).toInt(), m.captured(2)}, Report{l.atMs, m.captured(3).toDouble()});
    return out;
}

struct Run {
    double tapToDrawnMs = 0;
    double tapToCardsMs = 0;
    double longestAfterTapMs = 0;
    double longestIdleMs = 0;  // the floor
    double longestEarlyMs = 0; // the other screens built behind the login panel
};

std::optional<Run> readRun(const QString &log, QString *why)
{
    const auto r = reports(boardbench::readStampedLog(log));
    const auto at = [&](int line, const char *what) -> const Report * {
        const auto it = r.find({line, QString::fromLatin1(what)});
        return it == r.end() ? nullptr : &it->second;
    };
    const Report *early = at(EarlyLine, "held"), *tap = at(TapLine, "held"), *held = at(BoardLine, "held"),
                 *drawn = at(BoardLine, "drawn"), *cardsHeld = at(CardsLine, "held"), *cards = at(CardsLine, "drawn");
    if (!early || !tap || !held || !drawn || !cardsHeld || !cards) {
        *why = QStringLiteral("a report is missing from %1").arg(log);
        return std::nullopt;
    }
    const double longest = std::max({held->longestBlockMs, drawn->longestBlockMs, cardsHeld->longestBlockMs, cards->longestBlockMs});
    return Run{drawn->atMs - tap->atMs, cards->atMs - tap->atMs, longest, tap->longestBlockMs, early->longestBlockMs};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("From the login tap to the board drawn"));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Rounds, each one login of each kind."), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({runs, camillero, keep});
    parser.process(application);
    const int rounds = std::max(1, parser.value(runs).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    if (!QFile::exists(program))
        return fail(program + QStringLiteral(" not found"));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString script = work.filePath(QStringLiteral("login.scenario"));
    QString why;
    if (!boardbench::writeFile(script, Scenario, &why))
        return fail(why);

    struct Kind {
        const char *label;
        bool openContract;
        std::unique_ptr<service::Server> server;
        QString url;
        std::vector<Run> runs;
    };
    Kind kinds[] = {{"the service checks the password (device token)", false, nullptr, {}, {}},
                    {"the phone checks the password (Argon2id hash held)", true, nullptr, {}, {}}};
    for (Kind &k : kinds) {
        k.server = std::make_unique<service::Server>(work.filePath(QStringLiteral("hospital-%1.db").arg(k.openContract)));
        k.server->setOpenContract(k.openContract);
        const int port = k.server->start(QStringLiteral("127.0.0.1"), 0);
        if (port <= 0)
            return fail(QStringLiteral("the reference service did not start"));
        k.url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    const QString loadBefore = benchsupport::loadAverage();
    std::fprintf(stderr, "login_bench: %d rounds ", rounds);
    for (int round = 0; round < rounds; ++round) {
        std::fputc('.', stderr);
        for (Kind &k : kinds) {
            const QString name = QStringLiteral("%1-%2").arg(k.openContract ? "phone" : "service").arg(round);
            const QString dataDir = work.filePath(QStringLiteral("device-") + name);
            const QString log = work.filePath(name + QStringLiteral(".log"));
            QProcess app;
            boardbench::startApplication(app, program, k.url, work.path(), dataDir, script, log,
                                         {QStringLiteral("--watch-blocks")});
            if (!app.waitForFinished(90'000) || app.exitCode() != 0) {
                app.kill();
                app.waitForFinished();
                return fail(QStringLiteral("\nthe scenario did not go through (exit %1); see %2").arg(app.exitCode()).arg(log));
            }
            const auto run = readRun(log, &why);
            if (!run)
                return fail(why);
            k.runs.push_back(*run);
        }
    }
    std::fprintf(stderr, "\n");

    std::printf("\nFrom the tap on \"Ingresar\" to the board drawn, then its %d cards, %d rounds alternating the two\n"
                "logins, offscreen, on loopback (median [min..max]):\n", CardsAtStart, rounds);
    for (const Kind &k : kinds) {
        const Spread time = spread(k.runs, [](const Run &r) { return r.tapToDrawnMs; });
        const Spread cards = spread(k.runs, [](const Run &r) { return r.tapToCardsMs; });
        const Spread block = spread(k.runs, [](const Run &r) { return r.longestAfterTapMs; });
        const Spread idle = spread(k.runs, [](const Run &r) { return r.longestIdleMs; });
        const Spread early = spread(k.runs, [](const Run &r) { return r.longestEarlyMs; });
        std::printf("  %s:\n", k.label);
        std::printf("    tap to board drawn              %6.1f ms [%.1f..%.1f]\n", time.median, time.min, time.max);
        std::printf("    tap to its cards drawn          %6.1f ms [%.1f..%.1f]\n", cards.median, cards.min, cards.max);
        std::printf("    longest block, tap to cards     %6.1f ms [%.1f..%.1f]; target at most one frame, %.1f ms: %s\n",
                    block.median, block.min, block.max, FrameMs, block.max <= FrameMs ? "within target" : "MISSES target");
        std::printf("    floor: longest block, idle      %6.1f ms [%.1f..%.1f]\n", idle.median, idle.min, idle.max);
        std::printf("    longest block while the other screens are built behind the login panel %.1f ms [%.1f..%.1f]\n",
                    early.median, early.min, early.max);
    }
    std::printf("load average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    for (Kind &k : kinds)
        k.server->stop();
    if (parser.isSet(keep))
        std::printf("work folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
