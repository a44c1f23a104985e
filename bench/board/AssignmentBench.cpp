// Time from the dispatcher's console creating a transfer for a bearer (the service's admin
// interface) to its card drawn on the bearer's board, over repeated assignments made at random
// moments of the board's 2-second refresh cycle; and the time from a bearer's status change to
// the service accepting it. This program is the console: it runs the reference service, starts
// the application on a scenario that waits for each new card, and follows the application's
// stamped log.
//
//     assignment_bench [--assignments N] [--changes N] [--camillero PATH] [--keep]

#include "ScenarioRun.h"

#include "service/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using boardbench::LogLine;
using boardbench::monotonicMs;
using boardbench::readStampedLog;

constexpr int CardsAtStart = 8; // jperez's board on the demo hospital
constexpr double RefreshPeriodMs = 2000;

int fail(const QString &text)
{
    std::fprintf(stderr, "assignment_bench: %s\n", qPrintable(text));
    return 1;
}

// The bearer logs in; the scenario then waits for one more card per assignment (lines 6 and 7 for
// the first, 8 and 9 for the second ...), and changes the bearer's status back and forth with a
// pause between changes.
QString scenario(int assignments, int changes)
{
    QString s = QStringLiteral("until 30 expect LoginManagement/pnlLogin shown\n"
                               "type LoginManagement/pnlLogin/txtUsuario \"jperez\"\n"
                               "type LoginManagement/pnlLogin/txtPassword \"camilla1\"\n"
                               "press LoginManagement.btnLogin\n"
                               "until 20 expect MenuManagement/pnlContent count %1\n")
                    .arg(CardsAtStart);
    // Each new card: on the board's list, then in sight. Due in ten hours, later than every card
    // at login, it comes last, and the board brings it into sight.
    for (int i = 1; i <= assignments; ++i)
        s += QStringLiteral("until 30 expect MenuManagement/pnlContent count %1\n"
                            "until 30 expect MenuManagement/pnlContent/%2 in-view\n")
                 .arg(CardsAtStart + i)
                 .arg(CardsAtStart + i - 1);
    for (int i = 0; i < changes; ++i) {
        const double pause = QRandomGenerator::global()->bounded(RefreshPeriodMs) / 1000.0;
        s += QStringLiteral("wait %1\n").arg(pause, 0, 'f', 3);
        if (i % 2 == 0)
            s += QStringLiteral("press MenuManagement.btnEstado\n"
                                "until 5 expect MenuManagement/pnlCambioOcupado shown\n"
                                "select MenuManagement/pnlCambioOcupado/pnlElementos/Dropdown 1\n"
                                "press MenuManagement.btnCambioOcupadoOk\n"
                                "until 5 expect MenuManagement/lblEstadoCamillero text \"OCUPADO\"\n");
        else
            s += QStringLiteral("press MenuManagement.btnEstado\n"
                                "until 5 expect MenuManagement/lblEstadoCamillero text \"DISPONIBLE\"\n");
    }
    return s + QStringLiteral("wait 1\n"); // the last change's writes reach the service
}

// The stamp of the first frame that showed what the scenario's line waited for, if drawn yet.
std::optional<double> drawnAt(const std::vector<LogLine> &lines, int scenarioLine)
{
    const QString mark = QStringLiteral("Scenario line %1 drawn: ").arg(scenarioLine);
    for (const LogLine &l : lines)
        if (l.text.contains(mark))
            return l.atMs;
    return std::nullopt;
}

// Each status change after `fromMs`: from its first queued write (the bearer's event) to the
// service's acceptance of the bearer's own record, the write that carries the status.
std::vector<double> statusChanges(const std::vector<LogLine> &lines, double fromMs)
{
    std::vector<double> out;
    std::optional<double> began;
    bool userInFlight = false;
    for (const LogLine &l : lines) {
        if (l.atMs < fromMs)
            continue;
        if (l.text.contains(QLatin1String("EQ Add item to the queue: /UsuariosCamillerosObservaciones")) && !began)
            began = l.atMs;
        else if (began && l.text.contains(QLatin1String("EQ Process /UsuariosCamilleros/")))
            userInFlight = true;
        else if (began && userInFlight && l.text.contains(QLatin1String("EQ EXECUTION OK"))) {
            out.push_back(l.atMs - *began);
            began.reset();
            userInFlight = false;
        }
    }
    return out;
}

struct Quantiles {
    double median = 0, p95 = 0, min = 0, max = 0;
};

Quantiles quantiles(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95), v.front(), v.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("From the console's assignment to the bearer's card"));
    parser.addHelpOption();
    const QCommandLineOption assignments(QStringLiteral("assignments"), QStringLiteral("Transfers assigned one after the other."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption changes(QStringLiteral("changes"), QStringLiteral("Status changes of the bearer."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption camillero(QStringLiteral("camillero"), QStringLiteral("The application."), QStringLiteral("PATH"), here + QStringLiteral("/../../app/camillero"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({assignments, changes, camillero, keep});
    parser.process(application);
    const int assignmentCount = std::max(1, parser.value(assignments).toInt());
    const int changeCount = std::max(0, parser.value(changes).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    if (!QFile::exists(program))
        return fail(program + QStringLiteral(" not found"));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString script = work.filePath(QStringLiteral("assignments.scenario"));
    QString why;
    if (!boardbench::writeFile(script, scenario(assignmentCount, changeCount), &why))
        return fail(why);

    service::Server server(work.filePath(QStringLiteral("hospital.db")));
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    server.setAdminToken(token);
    const int port = server.start(QStringLiteral("127.0.0.1"), 0);
    if (port <= 0)
        return fail(QStringLiteral("the reference service did not start"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    httplib::Client console("127.0.0.1", port);
    console.set_bearer_token_auth(token.toStdString());

    QProcess app;
    const QString log = work.filePath(QStringLiteral("app.log"));
    boardbench::startApplication(app, program, url, work.path(), work.filePath(QStringLiteral("device")), script, log);

    // The scenario's line of the board with the first cards is 5.
    const auto waitForLine = [&](int line, double deadlineMs) -> std::optional<double> {
        while (monotonicMs() < deadlineMs && app.state() != QProcess::NotRunning) {
            if (const auto at = drawnAt(readStampedLog(log), line))
                return at;
            QThread::msleep(2);
        }
        return drawnAt(readStampedLog(log), line);
    };
    std::vector<double> toList, toCard;
    std::fprintf(stderr, "assignment_bench: %d assignments, then %d status changes ", assignmentCount, changeCount);
    auto previous = waitForLine(5, monotonicMs() + 60'000);
    for (int i = 1; previous && i <= assignmentCount; ++i) {
        std::fputc('.', stderr);
        // A random moment of the refresh cycle.
        QThread::msleep(ulong(QRandomGenerator::global()->bounded(int(RefreshPeriodMs))));
        const QString body = QStringLiteral(
            R"({"idUsuarioCamillero":1,"idTipoTraslado":1,"numeroAdmision":"ADM-240101","idSitioOrigen":1,)"
            R"("idMedioTransporte":1,"idEstado":0,"destinos":[6],"enSegundos":%1})").arg(36000 + 60 * i);
        const auto answer = console.Post("/admin/traslados", body.toStdString(), "application/json");
        const double assignedAt = monotonicMs();
        if (!answer || answer->status != 201) {
            app.kill();
            return fail(QStringLiteral("\nthe console's assignment %1 was not taken (%2)")
                            .arg(i)
                            .arg(answer ? QString::number(answer->status) : QStringLiteral("no answer")));
        }
        previous = waitForLine(5 + 2 * i, assignedAt + 30'000);
        if (!previous)
            break;
        toCard.push_back(*previous - assignedAt);
        if (const auto listed = drawnAt(readStampedLog(log), 4 + 2 * i))
            toList.push_back(*listed - assignedAt);
    }
    const bool ended = app.waitForFinished(120'000);
    std::fprintf(stderr, "\n");
    server.stop();
    if (!ended || app.exitCode() != 0 || int(toCard.size()) != assignmentCount) {
        app.kill();
        return fail(QStringLiteral("the scenario did not go through (exit %1); see %2").arg(app.exitCode()).arg(log));
    }
    const std::vector<double> changesMs = statusChanges(readStampedLog(log), *previous);

    // One exchange on this service: the refresh cycle's own probe, its answer's "OK" line after
    // its "Calling" line.
    std::vector<double> probes;
    {
        std::optional<double> calling;
        for (const LogLine &l : readStampedLog(log)) {
            if (l.text.contains(QLatin1String("Calling: ")) && l.text.contains(QLatin1String("/checkConnection")))
                calling = l.atMs;
            else if (calling && l.text.contains(QLatin1String("OK: ")) && l.text.contains(QLatin1String("/checkConnection"))) {
                probes.push_back(l.atMs - *calling);
                calling.reset();
            }
        }
    }
    const Quantiles card = quantiles(toCard);
    const Quantiles listed = quantiles(toList);
    const Quantiles exchange = quantiles(probes);
    const double cardTarget = RefreshPeriodMs + exchange.median;
    std::printf("\nFrom the console's assignment to the card drawn on the bearer's board, %zu assignments\n"
                "at random moments of the 2 s refresh cycle, on loopback:\n", toCard.size());
    std::printf("  the card on the board's list, first frame after: median %.0f ms, 95th percentile %.0f ms, "
                "range [%.0f..%.0f] ms\n", listed.median, listed.p95, listed.min, listed.max);
    std::printf("  the card in sight, first frame after:            median %.0f ms, 95th percentile %.0f ms, "
                "range [%.0f..%.0f] ms\n", card.median, card.p95, card.min, card.max);
    std::printf("  one exchange (a probe's request and answer): median %.1f ms over %zu probes\n", exchange.median,
                probes.size());
    std::printf("  target: 95th percentile at most the refresh period plus one exchange, %.0f ms: %s\n", cardTarget,
                card.p95 <= cardTarget ? "within target" : "MISSES target");
    if (!changesMs.empty()) {
        const Quantiles change = quantiles(changesMs);
        std::printf("\nFrom a status change on the board (its first write queued) to the service accepting the\n"
                    "bearer's record, %zu changes:\n", changesMs.size());
        std::printf("  median %.1f ms, 95th percentile %.1f ms, range [%.1f..%.1f] ms; target median under 300 ms: %s\n",
                    change.median, change.p95, change.min, change.max, change.median < 300 ? "within target" : "MISSES target");
    }
    if (parser.isSet(keep))
        std::printf("\nwork folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
