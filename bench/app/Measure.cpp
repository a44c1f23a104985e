/*
 * Runs a command through the launcher and turns the launcher's one line of figures, plus the
 * command's log, into a Sample. measure() first rules out a launcher failure, a time-out and a
 * failed command, each with its reason in `why`. Only then does placeMilestones() read the
 * finished log and subtract the spawn time from its stamps, which works because both come from the
 * monotonic clock.
 */
#include "Measure.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <tuple>

namespace startup {
namespace {

QString logTail(const QString &logFile, int lines = 8)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    QStringList all = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

// Lines look like "  2739.072 camillero: Calling: ..." (seconds on the monotonic clock).
void placeMilestones(const QString &logFile, double spawnedAtMs, const std::vector<Milestone> &milestones,
                     Sample &sample)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression residentSize(QStringLiteral("VmRSS (\\d+) kB"));
    // The two sets stay apart until the whole log is read, so an early match of orParts cannot
    // displace a later match of parts.
    std::map<QString, double> atMs, orAtMs, rss, orRss;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        bool isStamp = false;
        const double seconds = trimmed.section(u' ', 0, 0).toDouble(&isStamp);
        if (!isStamp)
            continue;
        const auto match = residentSize.match(line);
        const double size = match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
        const auto has = [&](const QStringList &parts) {
            return std::all_of(parts.cbegin(), parts.cend(), [&](const QString &p) { return line.contains(p); });
        };
        for (const Milestone &m : milestones) {
            for (auto [parts, at, sizes] : {std::tuple{&m.parts, &atMs, &rss}, std::tuple{&m.orParts, &orAtMs, &orRss}}) {
                // The first match wins. Empty parts match every stamped line, so such a milestone
                // marks the first one in the log; empty orParts mean there is no fallback.
                if (at->count(m.name) || (parts == &m.orParts && parts->isEmpty()) || !has(*parts))
                    continue;
                (*at)[m.name] = seconds * 1000.0 - spawnedAtMs;
                if (size < 0)
                    continue;
                (*sizes)[m.name] = size;
            }
        }
        // Gives this size to milestones matched earlier that still lack one; those matched on this
        // very line took it above.
        if (size >= 0)
            for (const Milestone &m : milestones)
                for (auto [at, sizes] : {std::pair{&atMs, &rss}, std::pair{&orAtMs, &orRss}})
                    if (at->count(m.name) && !sizes->count(m.name))
                        (*sizes)[m.name] = size;
    }
    // Time and size are taken from the same set, so a fallback's size is never paired with the
    // time of a parts match.
    for (const Milestone &m : milestones) {
        const bool found = atMs.count(m.name);
        const auto &at = found ? atMs : orAtMs;
        const auto &sizes = found ? rss : orRss;
        if (const auto it = at.find(m.name); it != at.end())
            sample.atMs[m.name] = it->second;
        if (const auto it = sizes.find(m.name); it != sizes.end())
            sample.rssAtMiB[m.name] = it->second;
    }
}

} // namespace

std::optional<Sample> measure(const Launch &launch, const QStringList &command, const QString &logFile,
                              const std::vector<Milestone> &milestones, QString *why)
{
    QProcess process;
    process.setProcessEnvironment(launch.environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(launch.launcher, QStringList{QString::number(launch.timeoutSeconds), logFile} + command);
    // The launcher itself kills the program at the time-out; this is the launcher's own margin.
    if (!process.waitForFinished((launch.timeoutSeconds + 30) * 1000)) {
        process.kill();
        process.waitForFinished();
        *why = QStringLiteral("the launcher did not finish: ") + process.errorString();
        return std::nullopt;
    }
    const QStringList f = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
    if (process.exitCode() != 0 || f.size() != 5) {
        *why = QStringLiteral("the launcher failed (exit %1)").arg(process.exitCode());
        return std::nullopt;
    }
    const int code = f[0].toInt();
    // Tested before the exit code: a killed command reports 128 + 9 = 137 and would otherwise read
    // as an ordinary failure.
    if (f[4] == u"1") {
        *why = QStringLiteral("still running after %1 s; last lines:\n%2").arg(launch.timeoutSeconds).arg(logTail(logFile));
        return std::nullopt;
    }
    if (code != 0) {
        *why = QStringLiteral("exit code %1; last lines:\n%2").arg(code).arg(logTail(logFile));
        return std::nullopt;
    }
    // Output of "0 812345 153600 5000000 0" gives 812.345 ms, 150 MiB and a spawn at 5000 ms, so a
    // log line stamped 5.400 lands at 400 ms.
    Sample sample;
    sample.wallMs = f[1].toDouble() / 1000.0;
    sample.peakRssMiB = f[2].toDouble() / 1024.0;
    placeMilestones(logFile, f[3].toDouble() / 1000.0, milestones, sample);
    return sample;
}

} // namespace startup
