/*
 * Builds the settings from the command line's values first, then the settings file, then defaults.
 * An empty argument counts as not given.
 */
#include "Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace app {

QString withoutTrailingSlash(QString url)
{
    url = url.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

Settings loadSettings(const QString &settingsFile, const QString &readUrl, const QString &writeUrl,
                      const QString &dataDir)
{
    // Without a file name, QSettings picks its place from the application's organization and name,
    // which must be set before this call.
    const auto file = settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                             : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    Settings s;
    s.readUrl = withoutTrailingSlash(readUrl.isEmpty() ? file->value("service/readUrl").toString() : readUrl);
    s.writeUrl = withoutTrailingSlash(writeUrl.isEmpty() ? file->value("service/writeUrl").toString() : writeUrl);
    s.dataDir = dataDir.isEmpty() ? file->value("dataDir").toString() : dataDir;
    if (s.dataDir.isEmpty())
        s.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    bool given = false;
    const qint64 maxAnswer = file->value("service/maxAnswerBytes").toLongLong(&given);
    // A missing, unreadable, zero or negative number leaves the default limit standing.
    if (given && maxAnswer > 0)
        s.maxAnswerBytes = maxAnswer;
    return s;
}

} // namespace app
