// Time from the dispatcher's console creating a transfer for a bearer (the service's admin
// interface) to its card drawn on the bearer's board, over repeated assignments made at random
// moments of the board's 2-second refresh cycle; the time from a bearer's status change to
// the service accepting it; and the time from the console cancelling the transfer a bearer walks
// (its own route) to the walk's dialog drawn on the step screen. This program is the console: it
// runs the reference service, starts the application on a scenario that waits for each new card,
// walks and waits for each dialog, and follows the application's stamped log.
//
//     assignment_bench [--assignments N] [--changes N] [--cancels N] [--camillero PATH] [--keep]

#include "LoadAverage.h"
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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>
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

// The scenario's lines of one walk cancelled at the console: the step screen drawn, then the
// dialog that says so.
struct CancelLines {
    int first = 0, walking = 0, told = 0;
};

// Each walk: the console's new transfer, due now, takes the start card after the two postponed
// ones; the bearer starts it, and the console cancels it while the step screen is up.
std::vector<CancelLines> appendCancels(QString &s, int cancels, int cardsBefore)
{
    std::vector<CancelLines> lines;
    const auto lineNow = [&s] { return int(s.count(u'\n')) + 1; };
    for (int i = 0; i < cancels; ++i) {
        CancelLines at;
        at.first = lineNow();
        s += QStringLiteral("until 30 expect MenuManagement/pnlContent count %1\n"
                            "until 10 expect MenuManagement/pnlContent/2/btnComenzar interactable\n"
                            "press MenuManagement.onBtnComenzar 2\n"
                            "until 10 expect DialogManagement/pnlDialogYesNo shown\n"
                            "press DialogManagement.onBtnYes\n")
                 .arg(cardsBefore + 1);
        at.walking = lineNow();
        s += QStringLiteral("until 10 expect PasosManagement/pnlPaso shown\n");
        at.told = lineNow();
        // The dialog stays a moment, so its first frame is drawn (and stamped) before OK.
        s += QStringLiteral("until 30 expect DialogManagement/pnlDialogSimple shown\n"
                            "expect DialogManagement/pnlDialogSimple/Text text \"El traslado fue cancelado por la consola\"\n"
                            "wait 0.3\n"
                            "press DialogManagement.onBtnOk\n"
                            "until 30 expect MenuManagement/pnlContent count %1\n")
                 .arg(cardsBefore);
        lines.push_back(at);
    }
    return lines;
}

// The stamp of the first frame that showed what the scenario's line waited for, if drawn yet
// (or of the moment it held).
std::optional<double> drawnAt(const std::vector<LogLine> &lines, int scenarioLine, const char *event = "drawn")
{
    const QString mark = QStringLiteral("Scenario line %1 %2: ").arg(scenarioLine).arg(QLatin1String(event));
    for (const LogLine &l : lines)
        if (l.text.contains(mark))
            return l.atMs;
    return std::nullopt;
}

// Each status change after `fromMs`: from its first queued write (the bearer's event) to the
// service's acceptance of the bearer's own record, the write that carries the status.
std::vector<double> statusChanges(const std::vector<LogLine> &lines, double fromMs, double untilMs)
{
    std::vector<double> out;
    std::optional<double> began;
    bool userInFlight = false;
    for (const LogLine &l : lines) {
        if (l.atMs < fromMs || l.atMs >= untilMs)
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
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95), v.front(), v.back()};
}

// Where the status changes end: the walks' own writes (COMENZADO, the bearer busy) follow.
double walksFrom(const std::vector<LogLine> &lines, const std::vector<CancelLines> &cancels)
{
    const auto at = cancels.empty() ? std::nullopt : drawnAt(lines, cancels.front().first, "held");
    return at.value_or(std::numeric_limits<double>::max());
}

// Each walk: once the step screen is drawn, at a random moment of the refresh cycle, the console
// cancels the transfer through its own route; the time to the dialog drawn.
template <class WaitForLine>
std::vector<double> cancelWalks(httplib::Client &console, const std::vector<CancelLines> &lines, WaitForLine waitForLine)
{
    std::vector<double> out;
    for (const CancelLines &at : lines) {
        std::fputc('.', stderr);
        const auto created = console.Post("/admin/traslados",
                                          R"({"idUsuarioCamillero":1,"idTipoTraslado":1,"numeroAdmision":"ADM-240101",)"
                                          R"("idSitioOrigen":1,"idMedioTransporte":1,"idEstado":0,"destinos":[6],"enSegundos":0})",
                                          "application/json");
        const auto detail = created && created->status == 201 ? nlohmann::json::parse(created->body, nullptr, false)
                                                               : nlohmann::json();
        const auto record = detail.is_object() ? detail.value("traslado", nlohmann::json()) : nlohmann::json();
        if (!record.is_object() || !record.contains("idTraslado")) {
            std::fprintf(stderr, "\nthe console's transfer to walk was not taken (%d)\n", created ? created->status : 0);
            return out;
        }
        if (!waitForLine(at.walking, monotonicMs() + 60'000))
            return out;
        QThread::msleep(ulong(QRandomGenerator::global()->bounded(int(RefreshPeriodMs))));
        const std::string path = "/console/api/traslados/" + std::to_string(record["idTraslado"].get<int>()) + "/cancelar";
        const auto cancelled = console.Post(path, R"({"motivo":"Estudio suspendido"})", "application/json");
        const double cancelledAt = monotonicMs();
        if (!cancelled || cancelled->status != 200) {
            std::fprintf(stderr, "\nthe console's cancel was not taken (%d)\n", cancelled ? cancelled->status : 0);
            return out;
        }
        const auto told = waitForLine(at.told, cancelledAt + 30'000);
        if (!told)
            return out;
        out.push_back(*told - cancelledAt);
    }
    return out;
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
    const QCommandLineOption cancels(QStringLiteral("cancels"), QStringLiteral("Walks cancelled at the console."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Keep the work folder (logs) and print its path."));
    parser.addOptions({assignments, changes, cancels, camillero, keep});
    parser.process(application);
    const int assignmentCount = std::max(1, parser.value(assignments).toInt());
    const int changeCount = std::max(0, parser.value(changes).toInt());
    const int cancelCount = std::max(0, parser.value(cancels).toInt());
    const QString program = QDir::cleanPath(parser.value(camillero));
    if (!QFile::exists(program))
        return fail(program + QStringLiteral(" not found"));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    work.setAutoRemove(!parser.isSet(keep));
    const QString script = work.filePath(QStringLiteral("assignments.scenario"));
    QString why;
    QString text = scenario(assignmentCount, changeCount);
    const std::vector<CancelLines> cancelLines = appendCancels(text, cancelCount, CardsAtStart + assignmentCount);
    if (!boardbench::writeFile(script, text, &why))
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
    const QString loadBefore = benchsupport::loadAverage();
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
    std::vector<double> toDialog;
    if (previous && int(toCard.size()) == assignmentCount) {
        std::fprintf(stderr, ", %d walks cancelled ", cancelCount);
        toDialog = cancelWalks(console, cancelLines, waitForLine);
    }
    const bool ended = app.waitForFinished(120'000);
    std::fprintf(stderr, "\n");
    server.stop();
    if (!ended || app.exitCode() != 0 || int(toCard.size()) != assignmentCount || int(toDialog.size()) != cancelCount) {
        app.kill();
        return fail(QStringLiteral("the scenario did not go through (exit %1); see %2").arg(app.exitCode()).arg(log));
    }
    const std::vector<double> changesMs = statusChanges(readStampedLog(log), *previous, walksFrom(readStampedLog(log), cancelLines));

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
                "range [%.0f..%.0f] ms; drawn %zu of %zu%s\n", listed.median, listed.p95, listed.min, listed.max,
                toList.size(), toCard.size(), toList.size() < toCard.size() ? " (SAMPLES MISSING)" : "");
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
    if (!toDialog.empty()) {
        const Quantiles told = quantiles(toDialog);
        std::printf("\nFrom the console cancelling the transfer a bearer walks (at a random moment of the refresh\n"
                    "cycle) to the dialog drawn on the step screen, %zu walks:\n", toDialog.size());
        std::printf("  median %.0f ms, 95th percentile %.0f ms, range [%.0f..%.0f] ms; target: 95th percentile at most "
                    "2100 ms (the refresh period plus one exchange, %.0f ms): %s\n",
                    told.median, told.p95, told.min, told.max, cardTarget, told.p95 <= 2100 ? "within target" : "MISSES target");
    }
    std::printf("\nload average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    if (parser.isSet(keep))
        std::printf("\nwork folder kept: %s\n", qPrintable(work.path()));
    return 0;
}
