#pragma once

// A composition root's platform part built from test doubles: manual time, a fake network that
// the test answers, a captured log and a private data folder in a temporary directory.

#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/FakeHttp.h"
#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/Reachability.h"
#include "platform/Services.h"
#include "store/Storage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>

// Readable failure messages for Qt text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *out) { *out << '[' << list.join(", ").toStdString() << ']'; }

namespace server::testing {

struct StayOpen final : platform::AppCloser {
    void close() override { closed = true; }
    bool closeRequested() const override { return closed; }
    bool closed = false;
};

struct ServerRig {
    QTemporaryDir dir;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{&clock};
    platform::CaptureLog log;
    platform::FakeHttpClient http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage{dir.path() + QStringLiteral("/data"), keys, log};

    QString path(const QString &fileName) const { return storage.path(fileName); }
    QByteArray bytes(const QString &fileName) const
    {
        QFile file(path(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString &fileName, const QByteArray &content) const
    {
        QFile file(path(fileName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    // Dates a file far back, so that any later rewrite shows in its modification time.
    void backdate(const QString &fileName) const
    {
        QFile file(path(fileName));
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(oldTime(), QFileDevice::FileModificationTime);
    }
    bool untouchedSinceBackdate(const QString &fileName) const
    {
        return QFileInfo(path(fileName)).lastModified().toUTC() == oldTime();
    }
    static QDateTime oldTime() { return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC); }
};

inline platform::HttpResponse ok(const QByteArray &body = {})
{
    return platform::FakeHttpClient::response(200, body, QString());
}

} // namespace server::testing
