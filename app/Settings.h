#pragma once

#include "platform/QtHttpClient.h"

#include <QString>
#include <QStringList>

namespace app {

// What the application is configured with: the base URLs for reads and for queued writes (each
// without a trailing "/"), the private data directory, and the longest answer taken in from the
// service ("service/maxAnswerBytes").
struct Settings {
    QString readUrl;
    QString writeUrl;
    QString dataDir;
    qint64 maxAnswerBytes = platform::QtHttpClient::DefaultMaxAnswerBytes;
};

// The settings file (QSettings; another file with --settings FILE) under the command line's
// --read-url, --write-url and --data-dir. The data directory defaults to the platform's private
// application data location.
Settings loadSettings(const QString &settingsFile, const QString &readUrl, const QString &writeUrl,
                      const QString &dataDir);

// "http://host/api/" -> "http://host/api": every path the application appends begins with "/".
QString withoutTrailingSlash(QString url);

} // namespace app
