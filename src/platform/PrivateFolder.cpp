/*
 * Makes sure a folder exists and that only its owner has access. A missing folder is created, then
 * new and existing ones alike go through the same type and permission checks. Each failure is
 * reported with its cause and ends the call with false.
 */
#include "platform/PrivateFolder.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

void report(Log *log, const QString &text)
{
    if (log)
        log->line(text);
    else
        qCWarning(lcCamillero).noquote() << text;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool makePrivateFolder(const QString &path, Log *log)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        const QString parent = QFileInfo(path).absolutePath();
        // Created owner-only: no moment in which other users can list it.
        if (!QDir().mkpath(parent) || (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)) {
            report(log, QStringLiteral("data folder %1 could not be created (%2)").arg(path, systemError()));
            return false;
        }
        // Reads the real mode and type of what now exists, since `info` was not filled by the
        // failed call above.
        if (::stat(native.constData(), &info) != 0) {
            report(log, QStringLiteral("data folder %1 could not be read (%2)").arg(path, systemError()));
            return false;
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        report(log, QStringLiteral("data folder %1 is not a folder").arg(path));
        return false;
    }
    // Any group or other bit counts: 0755 leaves 0055 and is tightened to 0700, while 0700 leaves
    // 0 and is not touched.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (::chmod(native.constData(), S_IRWXU) != 0) {
            report(log, QStringLiteral("data folder %1 is open to other users (mode %2) and could not be made private (%3)")
                            .arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(systemError()));
            return false;
        }
        // `info` still holds the mode read before chmod(), so the line shows how open the folder
        // was.
        report(log, QStringLiteral("data folder %1 was open to other users (mode %2); made owner-only")
                        .arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    }
    return true;
}

} // namespace platform
