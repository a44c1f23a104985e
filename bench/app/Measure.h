#pragma once

// One timed run of a program through the launcher: wall time from spawn to exit, peak resident
// size, and where the program's own stamped log lines fall on that timeline.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace startup {

// A log line that marks a moment: the first line containing every one of `parts` (or, in a log
// that has no such line, of `orParts`). The resident size at that moment is the "VmRSS N kB" the
// line carries (the scenario runner's and the minimal window's), or the next line's that does.
struct Milestone {
    QString name;
    QStringList parts;
    QStringList orParts;
};

struct Sample {
    double wallMs = 0;
    double peakRssMiB = 0;
    std::map<QString, double> atMs;     // milestone name -> ms after spawn
    std::map<QString, double> rssAtMiB; // milestone name -> VmRSS its line carries
};

struct Launch {
    QString launcher;
    QProcessEnvironment environment;
    int timeoutSeconds = 60;
};

// Runs `command` (program first) with its output in logFile. Nothing and `why` (with the tail of
// the log) when it could not start, failed, or ran out of time.
std::optional<Sample> measure(const Launch &launch, const QStringList &command, const QString &logFile,
                              const std::vector<Milestone> &milestones, QString *why);

// The moment the first screen is drawn, by that name in every program's milestones.
inline const QString kDrawn = QStringLiteral("first screen drawn");
inline const QString kRunnerFrame = QStringLiteral("the runner's frame after");

// The message pattern that stamps each log line with the monotonic clock the launcher reads.
inline constexpr const char *kStampedLogPattern = "%{time boot} %{category}: %{message}";

} // namespace startup
