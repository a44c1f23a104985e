/*
 * Runs Qt programs as child processes with no display and with their log messages stamped in
 * monotonic time, then reads such logs back for timing. startApplication only builds a command
 * line and hands it to startProgram, which prepares the folders and environment before launching.
 * readStampedLog and monotonicMs both give milliseconds of the monotonic clock, so a caller can
 * compare its own moments with log lines.
 */
#include "ScenarioRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <ctime>

namespace boardbench {

std::vector<LogLine> readStampedLog(const QString &logFile)
{
    std::vector<LogLine> lines;
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QList<QByteArray> raw = file.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
        const QString line = QString::fromUtf8(raw[i]);
        bool stamped = false;
        // A line such as "  2739.072 camillero: x" gives 2739.072 here and is kept as 2739072 ms;
        // a line whose first word is no number is dropped.
        const double seconds = line.trimmed().section(u' ', 0, 0).toDouble(&stamped);
        if (stamped)
            lines.push_back({seconds * 1000.0, line});
    }
    return lines;
}

bool writeFile(const QString &path, const QString &text, QString *why)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0)
        return true;
    *why = QStringLiteral("cannot write %1 (%2)").arg(path, file.errorString());
    return false;
}

void startProgram(QProcess &process, const QString &program, const QString &workDir, const QString &logFile,
                  const QStringList &arguments)
{
    const QDir work(workDir);
    const QString runtimeDir = work.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtimeDir);
    // The XDG rules want the runtime folder open to its owner alone, and mkpath creates it with
    // default permissions.
    QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // "%{time boot}" is the monotonic clock, in seconds with milliseconds.
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time boot} %{category}: %{message}"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), work.filePath(QStringLiteral("cache")));
    process.setProcessEnvironment(env);
    // Qt writes its messages to stderr by default, so merging is what brings them into logFile.
    // Both settings must come before start, which returns without waiting for the program.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logFile);
    process.start(program, arguments);
}

void startApplication(QProcess &app, const QString &program, const QString &url, const QString &workDir,
                      const QString &dataDir, const QString &script, const QString &logFile,
                      const QStringList &options)
{
    startProgram(app, program, workDir, logFile,
                 QStringList{QStringLiteral("--read-url"), url, QStringLiteral("--write-url"), url,
                             QStringLiteral("--data-dir"), dataDir, QStringLiteral("--settings"),
                             QDir(workDir).filePath(QStringLiteral("settings.ini")), QStringLiteral("--script"), script}
                     + options);
}

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

} // namespace boardbench
