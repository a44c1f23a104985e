#pragma once

// The application played on a generated scenario against the reference service, as the board's
// benchmarks run it: offscreen, its log stamped on the monotonic clock, in a work folder of the
// benchmark's own.

#include <QString>
#include <QStringList>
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

double monotonicMs();

} // namespace boardbench
