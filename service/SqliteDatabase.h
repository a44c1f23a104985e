#pragma once

// A SQLite file behind the Database interface: one connection, which a thread holds from its
// lock() on; a transaction is one of SQLite's "BEGIN IMMEDIATE" ones.

#include "Database.h"

#include <mutex>

struct sqlite3;

namespace service {

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const QString &path); // throws SqlError when the file cannot be opened
    ~SqliteDatabase() override;

    Engine engine() const override { return Engine::Sqlite; }
    void observeStatements(std::function<void(const std::string &)> observer) override;
    bool inTransaction() override;

protected:
    void acquire() override { m_mutex.lock(); }
    void release() override { m_mutex.unlock(); }
    std::unique_ptr<Statement::Rows> rows(const std::string &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
    int m_depth = 0; // nested transactions; only the thread holding the mutex touches it
    std::function<void(const std::string &)> m_observer;
};

} // namespace service
