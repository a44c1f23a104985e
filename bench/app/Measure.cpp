/*
 * Starts the launcher with the command, reads its single line of five figures, and turns them into
 * a Sample in milliseconds and MiB. The program's own log is read only after a successful run, to
 * place the milestones relative to the spawn time the launcher printed. On failure the tail of
 * that log goes into the message when the launcher itself worked.
 */
#include "Measure.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace startup {
namespace {

QString logTail(const QString &logFile, int lines = 8)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    QStringList all = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The start index is clamped at 0: 20 lines give the last 8, from index 12, and 3 lines give
    // all 3.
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
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        bool isStamp = false;
        // Lines whose first word is not a number, such as the continuation of a multi-line
        // message, carry no stamp and are skipped.
        const double seconds = trimmed.section(u' ', 0, 0).toDouble(&isStamp);
        if (!isStamp)
            continue;
        for (const Milestone &m : milestones) {
            // The first matching line wins; later ones leave the milestone as it is. One line may
            // still mark several milestones.
            if (sample.atMs.count(m.name))
                continue;
            const bool all = std::all_of(m.parts.cbegin(), m.parts.cend(), [&](const QString &p) { return line.contains(p); });
            if (!all)
                continue;
            // A stamp of 2739.072 s with a spawn at 2738500 ms gives 572 ms.
            sample.atMs[m.name] = seconds * 1000.0 - spawnedAtMs;
            if (const auto match = residentSize.match(line); match.hasMatch())
                sample.rssAtMiB[m.name] = match.captured(1).toDouble() / 1024.0;
        }
    }
}

} // namespace

std::optional<Sample> measure(const Launch &launch, const QStringList &command, const QString &logFile,
                              const std::vector<Milestone> &milestones, QString *why)
{
    QProcess process;
    process.setProcessEnvironment(launch.environment);
    // The launcher's error messages go straight to this process's stderr, which leaves its stdout
    // with nothing but the figures.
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
    // Empty output splits into one empty field, so the count check also guards the indexing below.
    if (process.exitCode() != 0 || f.size() != 5) {
        *why = QStringLiteral("the launcher failed (exit %1)").arg(process.exitCode());
        return std::nullopt;
    }
    const int code = f[0].toInt();
    // Tested before the exit code, because a killed program reports 128 + 9 = 137 and would
    // otherwise be described as an ordinary failure.
    if (f[4] == u"1") {
        *why = QStringLiteral("still running after %1 s; last lines:\n%2").arg(launch.timeoutSeconds).arg(logTail(logFile));
        return std::nullopt;
    }
    if (code != 0) {
        *why = QStringLiteral("exit code %1; last lines:\n%2").arg(code).arg(logTail(logFile));
        return std::nullopt;
    }
    Sample sample;
    sample.wallMs = f[1].toDouble() / 1000.0;
    sample.peakRssMiB = f[2].toDouble() / 1024.0;
    // A milestone that was not found is simply absent from the maps, and the sample is still
    // returned, so look names up before using them.
    placeMilestones(logFile, f[3].toDouble() / 1000.0, milestones, sample);
    return sample;
}

} // namespace startup
