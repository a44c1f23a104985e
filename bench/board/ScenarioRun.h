#pragma once

// The application played on a generated scenario against the reference service, as the board's
// benchmarks run it: offscreen, its log stamped on the monotonic clock, in a work folder of the
// benchmark's own.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

class QProcess;

namespace boardbench {

struct LogLine {
    double atMs = 0; // the monotonic clock, as clock_gettime(CLOCK_MONOTONIC) gives it
    QString text;
};

// The stamped lines of a log ("  2739.072 camillero: ..."); a last line still being written is
// left for the next read.
std::vector<LogLine> readStampedLog(const QString &logFile);

// False (with why) when the file cannot be written.
bool writeFile(const QString &path, const QString &text, QString *why);

// Starts the application on `script` against the service at `url`, its private data in
// `dataDir`, its output in `logFile`; settings, runtime and QML cache folders go in `workDir`.
// `options` go on its command line after the others (e.g. "--watch-blocks").
void startApplication(QProcess &app, const QString &program, const QString &url, const QString &workDir,
                      const QString &dataDir, const QString &script, const QString &logFile,
                      const QStringList &options = {});

// Starts another program the same way (offscreen, its log stamped, its runtime and cache folders
// in `workDir`), with `arguments`.
void startProgram(QProcess &process, const QString &program, const QString &workDir, const QString &logFile,
                  const QStringList &arguments);

double monotonicMs();

// The median and the range of one figure over a benchmark's runs (at least one).
struct Spread {
    double median = 0, min = 0, max = 0;
};

template <class Run, class Get>
Spread spread(const std::vector<Run> &runs, Get get)
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(get(r));
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace boardbench
