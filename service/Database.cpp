/*
 * Chooses the storage engine from the location and supplies the steps both engines share: running
 * a statement, reading one number and framing a transaction. Each takes a connection before
 * preparing or beginning, and gives it back at the end.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

#include <exception>

namespace service {

void Statement::bindAll(const SqlParams &params)
{
    for (size_t i = 0; i < params.size(); ++i)
        bind(int(i) + 1, params[i]);
}

bool Database::isServerUrl(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Database> Database::open(const QString &location)
{
    if (isServerUrl(location))
        return std::make_unique<PostgresDatabase>(location.toStdString());
    return std::make_unique<SqliteDatabase>(location);
}

Database::Write::Write(Database *db) : m_db(db), m_exceptions(std::uncaught_exceptions()), m_waited(db->enterWriters())
{
    m_db->acquire();
    try {
        m_db->begin();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection and the
        // writer's place are given back here.
        m_db->release();
        if (m_waited)
            m_db->leaveWriters();
        throw;
    }
}

Database::Write::~Write() noexcept(false)
{
    const auto done = [this] {
        m_db->release();
        if (m_waited)
            m_db->leaveWriters();
    };
    // Comparing with the count saved at construction tells an exception leaving this block from
    // one already in flight when it began.
    if (std::uncaught_exceptions() > m_exceptions) {
        m_db->rollback();
        done();
        return;
    }
    try {
        m_db->commit();
    } catch (...) {
        m_db->rollback();
        done();
        throw;
    }
    done();
}

void Database::exec(const std::string &sql, const SqlParams &params)
{
    auto guard = lock();
    Statement statement = prepare(sql);
    statement.bindAll(params);
    // The statement runs at its first step; rows are discarded.
    while (statement.step()) {
    }
}

qint64 Database::scalar(const std::string &sql, const SqlParams &params, qint64 fallback)
{
    auto guard = lock();
    Statement statement = prepare(sql);
    statement.bindAll(params);
    // No row and a NULL both give the fallback, as with MAX over an empty table.
    if (!statement.step() || statement.isNull(0))
        return fallback;
    return statement.integer(0);
}

} // namespace service
