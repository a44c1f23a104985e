#pragma once

// A PostgreSQL database behind the Database interface, for a hospital group that runs several
// instances of the service over one database server. Each instance keeps a pool of
// connections: a thread takes one for a statement, or holds one from its lock() on. A
// transaction takes a lock that every instance's transactions share, so writers run one at a
// time across the group as they do on one SQLite file, and the stamps and change numbers they
// take grow in the order they commit.

#include "Database.h"

#include <condition_variable>
#include <mutex>

namespace service {

class PostgresDatabase final : public Database {
public:
    // Connections the pool opens at most (CAMILLERO_DB_CONNECTIONS overrides it).
    static constexpr int DefaultPoolSize = 16;
    // Of them, how many may wait for or hold the writers' turn at once: however long a commit
    // takes, the reads keep connections of their own.
    static constexpr int WriterConnections = 4;

    // A libpq URL (postgresql://user@host:port/database?...). Throws SqlError when the server
    // cannot be reached.
    explicit PostgresDatabase(const std::string &url);
    ~PostgresDatabase() override;

    Engine engine() const override { return Engine::Postgres; }
    void observeStatements(std::function<void(const std::string &)> observer) override;
    bool inTransaction() override;

    // The statement in PostgreSQL's terms: "?N" marks become "$N", and a bare "?" the number
    // after the largest one so far, as SQLite counts them. Quoted text is left as it is.
    // `used` gets which numbers the statement uses (from 1, at index 0).
    static std::string translate(const std::string &sql, std::vector<bool> *used = nullptr);

    struct Connection;

protected:
    void acquire() override;
    void release() override;
    std::unique_ptr<Statement::Rows> rows(const std::string &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool enterWriters() override;
    void leaveWriters() override;

private:
    friend class PostgresRows;
    Connection *checkout();
    void checkin(Connection *connection);
    Connection *pinned(); // the one this thread holds, if any
    void run(Connection *connection, const char *sql);
    void observe(const std::string &sql);

    std::string m_url;
    size_t m_poolSize;
    std::mutex m_poolMutex;
    std::condition_variable m_poolFree;
    std::vector<std::unique_ptr<Connection>> m_all;
    std::vector<Connection *> m_idle;
    size_t m_opening = 0;
    std::mutex m_writersMutex;
    std::condition_variable m_writersFree;
    int m_writers = 0;
    std::mutex m_observerMutex;
    std::function<void(const std::string &)> m_observer;
};

} // namespace service
