// The chat with many unread messages: opening it (the longest time the event loop was blocked from
// the tap to the chat drawn, and that time itself), what the application holds in memory with
// them, and a transfer the console assigns while the chat's read marks wait in the queue (from
// the assignment to its card on the board). The service holds every answer 30 ms, as a busy
// hospital's does. Rounds alternate 0 (the floor), 100, 300 and 1,000 unread messages; each run
// is a fresh device on a fresh service.
//
//     chat_bench [--rounds N] [--unread 0,100,300,1000] [--camillero PATH] [--keep]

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
#include <QThread>
#include <QUuid>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using boardbench::LogLine;
using boardbench::Spread;
using boardbench::spread;
using boardbench::monotonicMs;

constexpr double FrameMs = 1000.0 / 60.0;
constexpr int CardsAtStart = 8;    // jperez's board on the demo hospital
constexpr int BubblesAtStart = 3;  // jperez's messages on the demo hospital
constexpr int AnswerDelayMs = 30;  // every answer of the service
constexpr double RefreshPeriodMs = 2000;
// The scenario's lines whose reports the figures come from.
constexpr int LoginLine = 1;   // the login panel: the memory before
constexpr int ArrivedLine = 5; // the messages' bubbles made (the chat closed)
constexpr int TapLine = 7;     // just before the tap on the chat button, after a second idle
constexpr int OpenLine = 9;    // the chat shown
constexpr int CardLine = 10;   // the console's new transfer on the board

// jperez logs in; once the messages are in, the chat opens; then the console's transfer comes.
QString scenario(int bubbles)
{
    return QStringLiteral("until 30 expect LoginManagement/pnlLogin shown\n"
                          "type LoginManagement/pnlLogin/txtUsuario \"jperez\"\n"
                          "type LoginManagement/pnlLogin/txtPassword \"camilla1\"\n"
                          "press LoginManagement.btnLogin\n"
                          "until 60 expect MenuManagement/contenedorMensajes count %1\n"
                          "wait 1\n"
                          "until 5 expect MenuManagement/pnlMenu/pnlPie/btnChat interactable\n"
                          "click MenuManagement/pnlMenu/pnlPie/btnChat\n"
                          "until 10 expect MenuManagement/pnlChat shown\n"
                          "until 120 expect MenuManagement/pnlContent count %2\n")
        .arg(bubbles)
        .arg(CardsAtStart + 1);
}

int fail(const QString &text)
{
    std::fprintf(stderr, "chat_bench: %s\n", qPrintable(text));
    return 1;
}

struct Report {
    double atMs = 0;
    double longestBlockMs = 0;
    double rssKiB = 0;
};

// "Scenario line 9 drawn: VmRSS 61234 kB, VmHWM 62000 kB; longest block 3.2 ms", by line and what.
std::map<std::pair<int, QString>, Report> reports(const std::vector<LogLine> &lines)
{
    static const QRegularExpression form(
        QStringLiteral(R"(Scenario line (\d+) (held|drawn): VmRSS (\d+) kB.*; longest block ([\d.]+) ms)"));
    std::map<std::pair<int, QString>, Report> out;
    for (const LogLine &l : lines)
        if (const auto m = form.match(l.text); m.hasMatch())
            out.emplace(std::pair{m.captured(1).toInt(), m.captured(2)},
                        Report{l.atMs, m.captured(4).toDouble(), m.captured(3).toDouble()});
    return out;
}

std::optional<Report> reportOf(const QString &log, int line, const char *what)
{
    const auto r = reports(boardbench::readStampedLog(log));
    const auto it = r.find({line, QString::fromLatin1(what)});
    return it == r.end() ? std::nullopt : std::optional<Report>(it->second);
}

struct Run {
    double arrivalBlockMs = 0; // from the login panel to the bubbles made: the login, the batch
    double idleBlockMs = 0;    // the floor: a second on the board with nothing to do
    double openBlockMs = 0;    // from the tap to the chat drawn
    double tapToDrawnMs = 0;
    double rssGrowthMiB = 0;   // from the login panel to the chat drawn
    double cardMs = 0;         // from the console's assignment to its card on the board
};

// One fresh service with `unread` console messages to jperez, one run of the application on it.
std::optional<Run> runOnce(const QString &program, const QString &workDir, const QString &name, int unread,
                           QString *why)
{
    service::Server server(QDir(workDir).filePath(name + QStringLiteral(".db")));
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    server.setAdminToken(token);
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    if (port <= 0) {
        *why = QStringLiteral("the reference service did not start");
        return std::nullopt;
    }
    httplib::Client console("127.0.0.1", port);
    console.set_bearer_token_auth(token.toStdString());
    for (int i = 0; i < unread; ++i) {
        const std::string body = R"({"idUsuarioDestino":1,"mensaje":"Mensaje )" + std::to_string(i + 1)
            + R"( de la consola: pasar por Guardia al terminar."})";
        const auto sent = console.Post("/admin/mensajes", body, "application/json");
        if (!sent || sent->status / 100 != 2) {
            *why = QStringLiteral("the console's message %1 was not taken").arg(i + 1);
            return std::nullopt;
        }
    }
    const std::string delay = R"({"delayMs":)" + std::to_string(AnswerDelayMs) + R"(,"delayCount":-1})";
    if (const auto set = console.Post("/admin/faults", delay, "application/json"); !set || set->status / 100 != 2) {
        *why = QStringLiteral("the service's delay was not set");
        return std::nullopt;
    }

    const QString script = QDir(workDir).filePath(name + QStringLiteral(".scenario"));
    // Bubbles: the demo's, the console's, and the separator after the batch.
    if (!boardbench::writeFile(script, scenario(BubblesAtStart + unread + 1), why))
        return std::nullopt;
    const QString log = QDir(workDir).filePath(name + QStringLiteral(".log"));
    QProcess app;
    boardbench::startApplication(app, program, QStringLiteral("http://127.0.0.1:%1").arg(port), workDir,
                                 QDir(workDir).filePath(QStringLiteral("device-") + name), script, log,
                                 {QStringLiteral("--watch-blocks")});
    const auto waitFor = [&](int line, const char *what, double deadlineMs) {
        std::optional<Report> at;
        while (!(at = reportOf(log, line, what)) && monotonicMs() < deadlineMs && app.state() != QProcess::NotRunning)
            QThread::msleep(2);
        return at;
    };
    std::optional<double> assignedAt;
    if (waitFor(OpenLine, "held", monotonicMs() + 120'000)) {
        // Due in ten hours: later than every card at login.
        const auto answer = console.Post("/admin/traslados",
                                         R"({"idUsuarioCamillero":1,"idTipoTraslado":1,"numeroAdmision":"ADM-240101",)"
                                         R"("idSitioOrigen":1,"idMedioTransporte":1,"idEstado":0,"destinos":[6],"enSegundos":36000})",
                                         "application/json");
        if (answer && answer->status == 201)
            assignedAt = monotonicMs();
    }
    const bool ended = app.waitForFinished(180'000);
    server.stop();
    if (!ended || app.exitCode() != 0 || !assignedAt) {
        app.kill();
        app.waitForFinished();
        *why = QStringLiteral("the scenario did not go through (exit %1); see %2").arg(app.exitCode()).arg(log);
        return std::nullopt;
    }
    const auto login = reportOf(log, LoginLine, "held"), arrived = reportOf(log, ArrivedLine, "drawn"),
               arrivedHeld = reportOf(log, ArrivedLine, "held"), tap = reportOf(log, TapLine, "held"),
               openHeld = reportOf(log, OpenLine, "held"), open = reportOf(log, OpenLine, "drawn"),
               card = reportOf(log, CardLine, "held");
    if (!login || !arrived || !arrivedHeld || !tap || !openHeld || !open || !card) {
        *why = QStringLiteral("a report is missing from %1").arg(log);
        return std::nullopt;
    }
    Run run;
    run.arrivalBlockMs = std::max(arrivedHeld->longestBlockMs, arrived->longestBlockMs);
    run.idleBlockMs = tap->longestBlockMs;
    run.openBlockMs = std::max(openHeld->longestBlockMs, open->longestBlockMs);
    run.tapToDrawnMs = open->atMs - tap->atMs;
    run.rssGrowthMiB = (open->rssKiB - login->rssKiB) / 1024.0;
    run.cardMs = card->atMs - *assignedAt;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The chat with many unread messages"));
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds, each one run of every count."), QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption counts(QStringLiteral("unread"), QStringLiteral("The unread counts, the floor first."), QStringLiteral("LIST"), QStringLiteral("0,100,300,1000"));
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({rounds, counts, camillero, keep});
    parser.process(application);
    const int roundCount = std::max(1, parser.value(rounds).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    if (!QFile::exists(program))
        return fail(program + QStringLiteral(" not found"));
    std::vector<int> unreadCounts;
    for (const QString &c : parser.value(counts).split(u','))
        unreadCounts.push_back(std::max(0, c.toInt()));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));

    std::map<int, std::vector<Run>> runs;
    const QString loadBefore = benchsupport::loadAverage();
    std::fprintf(stderr, "chat_bench: %d rounds ", roundCount);
    for (int round = 0; round < roundCount; ++round) {
        for (int unread : unreadCounts) {
            std::fputc('.', stderr);
            QString why;
            const auto run = runOnce(program, work.path(), QStringLiteral("unread%1-%2").arg(unread).arg(round), unread, &why);
            if (!run)
                return fail(QStringLiteral("\n") + why);
            runs[unread].push_back(*run);
        }
    }
    std::fprintf(stderr, "\n");

    std::printf("\nThe chat with N unread messages, %d rounds alternating the counts, offscreen, on loopback,\n"
                "every answer of the service held %d ms (median [min..max]):\n", roundCount, AnswerDelayMs);
    std::printf("  %-6s %-22s %-22s %-22s %-20s %-22s %-22s\n", "unread", "open: longest block", "open: tap to drawn",
                "floor: idle block", "memory, login to chat", "login to bubbles: block", "new card while marks wait");
    for (int unread : unreadCounts) {
        const auto &r = runs[unread];
        const auto cell = [](const Spread &s, const char *unit) {
            return QStringLiteral("%1 [%2..%3] %4").arg(s.median, 0, 'f', 1).arg(s.min, 0, 'f', 1).arg(s.max, 0, 'f', 1).arg(QLatin1String(unit));
        };
        std::printf("  %-6d %-22s %-22s %-22s %-20s %-22s %-22s\n", unread,
                    qPrintable(cell(spread(r, [](const Run &x) { return x.openBlockMs; }), "ms")),
                    qPrintable(cell(spread(r, [](const Run &x) { return x.tapToDrawnMs; }), "ms")),
                    qPrintable(cell(spread(r, [](const Run &x) { return x.idleBlockMs; }), "ms")),
                    qPrintable(cell(spread(r, [](const Run &x) { return x.rssGrowthMiB; }), "MiB")),
                    qPrintable(cell(spread(r, [](const Run &x) { return x.arrivalBlockMs; }), "ms")),
                    qPrintable(cell(spread(r, [](const Run &x) { return x.cardMs; }), "ms")));
    }
    double worstOpen = 0, worstCard = 0;
    for (const auto &[unread, r] : runs)
        for (const Run &x : r) {
            worstOpen = std::max(worstOpen, x.openBlockMs);
            worstCard = std::max(worstCard, x.cardMs);
        }
    const double cardTarget = RefreshPeriodMs + 6 * AnswerDelayMs;
    std::printf("  target, opening: the longest block at most one frame, %.1f ms: %s (worst %.1f ms)\n", FrameMs,
                worstOpen <= FrameMs ? "within target" : "MISSES target", worstOpen);
    std::printf("  target, new card: at most the refresh period plus one exchange (the probe and the chain's five\n"
                "  reads at %d ms each), %.0f ms: %s (worst %.0f ms)\n", AnswerDelayMs, cardTarget,
                worstCard <= cardTarget ? "within target" : "MISSES target", worstCard);
    std::printf("load average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    if (parser.isSet(keep))
        std::printf("work folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
