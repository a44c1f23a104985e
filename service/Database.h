#pragma once

// The service's storage: one interface over two engines, a SQLite file (one connection shared by
// the HTTP worker threads) and a PostgreSQL server (a pool of connections, shared by several
// instances of the service). Values always travel as bound parameters; SQL text is built from
// constants only, written once for both engines: "?N" marks, standard SQL ("IS NOT DISTINCT
// FROM ?N" for a value that may be NULL, "INSERT ... ON CONFLICT" to replace, no INSERT OR
// REPLACE), no key left for the engine to choose (saveRecord, or the table's largest plus one,
// inside write()), and the service test suite run over both.
//
// A thread's statements between lock() and the guard's end run on one connection, in order; a
// transaction() also runs alone among the writers of every instance, so what it reads stays
// as it found it until it commits.

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace service {

// NULL, an integer (ints, bools, date ticks) or text.
using SqlValue = std::variant<std::monostate, qint64, QString>;
using SqlParams = std::vector<SqlValue>;

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A query's rows, one at a time. It runs at the first step().
class Statement {
public:
    class Rows {
    public:
        virtual ~Rows() = default;
        virtual void bind(int index, const SqlValue &value) = 0;
        virtual bool step() = 0;
        virtual bool isNull(int column) const = 0;
        virtual qint64 integer(int column) const = 0;
        virtual QString text(int column) const = 0;
    };

    explicit Statement(std::unique_ptr<Rows> rows) : m_rows(std::move(rows)) {}

    void bind(int index, const SqlValue &value) { m_rows->bind(index, value); } // index from 1
    void bindAll(const SqlParams &params);
    bool step() { return m_rows->step(); } // true while a row is available

    bool isNull(int column) const { return m_rows->isNull(column); }
    qint64 integer(int column) const { return m_rows->integer(column); }
    QString text(int column) const { return m_rows->text(column); }

private:
    std::unique_ptr<Rows> m_rows;
};

class Database {
public:
    enum class Engine { Sqlite, Postgres };

    // A file path (SQLite, created when missing) or a postgresql:// URL. Throws SqlError when
    // the database cannot be opened or reached.
    static std::unique_ptr<Database> open(const QString &location);
    static bool isServerUrl(const QString &location);

    virtual ~Database() = default;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    virtual Engine engine() const = 0;

    // This thread's own connection until the guard goes.
    class Guard {
    public:
        explicit Guard(Database *db) : m_db(db) { m_db->acquire(); }
        Guard(Guard &&other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}
        Guard &operator=(Guard &&) = delete;
        ~Guard()
        {
            if (m_db)
                m_db->release();
        }

    private:
        Database *m_db;
    };
    Guard lock() { return Guard(this); }

    void exec(const std::string &sql, const SqlParams &params = {});
    qint64 scalar(const std::string &sql, const SqlParams &params = {}, qint64 fallback = 0);
    Statement prepare(const std::string &sql) { return Statement(rows(sql)); }

    // Every statement run from now on is handed to `observer` as its SQL text, on the thread
    // that runs it; none (an empty function) ends it. For tests that check the query plans.
    virtual void observeStatements(std::function<void(const std::string &)> observer) = 0;

    // Until it goes, this thread's statements form one transaction, alone among the writers:
    // committed when the block it guards ends, rolled back when an exception leaves it (and
    // the exception goes on). A transaction inside another is part of it.
    class Write {
    public:
        explicit Write(Database *db);
        Write(const Write &) = delete;
        Write &operator=(const Write &) = delete;
        ~Write() noexcept(false); // a failed commit throws

    private:
        Database *m_db;
        int m_exceptions;
        bool m_waited; // took a place among the writers (enterWriters)
    };
    Write write() { return Write(this); }

    // Runs f inside one transaction (as write() does) and gives back what it returns.
    template <class F>
    auto transaction(F &&f)
    {
        Write write(this);
        return f();
    }
    // Whether this thread is inside a transaction.
    virtual bool inTransaction() = 0;

protected:
    Database() = default;

    virtual void acquire() = 0;
    virtual void release() = 0;
    virtual std::unique_ptr<Statement::Rows> rows(const std::string &sql) = 0;
    // A writer's place, taken before it takes a connection: true when one was taken (and is to
    // be left after its release), false when none was needed.
    virtual bool enterWriters() { return false; }
    virtual void leaveWriters() {}
    // Only the outermost of nested calls begins, commits or rolls back.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace service
