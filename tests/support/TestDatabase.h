#pragma once

// Where a test's service keeps its data: a file in a temporary folder of its own, or, when the
// suite runs against PostgreSQL (scripts/with-postgres sets CAMILLERO_TEST_DB_URL to a server's
// maintenance database), a database of its own on that server, dropped after the test.

#include "service/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <memory>

namespace testsupport {

class TestDatabase {
public:
    TestDatabase()
    {
        const QByteArray server = qgetenv("CAMILLERO_TEST_DB_URL");
        if (server.isEmpty())
            return;
        static std::atomic<int> counter{0};
        m_name = "test_" + std::to_string(QCoreApplication::applicationPid()) + "_" + std::to_string(++counter);
        m_server = service::Database::open(QString::fromUtf8(server));
        m_server->exec("DROP DATABASE IF EXISTS " + m_name);
        m_server->exec("CREATE DATABASE " + m_name);
        QUrl url(QString::fromUtf8(server));
        url.setPath(QLatin1Char('/') + QString::fromStdString(m_name));
        m_url = url.toString();
    }
    ~TestDatabase()
    {
        if (m_server)
            m_server->exec("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    static bool onServer() { return !qEnvironmentVariableIsEmpty("CAMILLERO_TEST_DB_URL"); }

    // What the service is given as --db: the file's path or the database's URL.
    QString location() const { return m_server ? m_url : m_dir.filePath(QStringLiteral("hospital.db")); }
    // The file, for tests that look into it (SQLite only).
    QString filePath() const { return m_dir.filePath(QStringLiteral("hospital.db")); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<service::Database> m_server;
    std::string m_name;
    QString m_url;
};

} // namespace testsupport
