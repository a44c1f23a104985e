#pragma once

// One SQLite connection shared by the HTTP worker threads: every use takes the lock first.
// Values always travel as bound parameters; SQL text is built from constants only.

#include <QString>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

// NULL, an integer (ints, bools, date ticks) or text.
using SqlValue = std::variant<std::monostate, qint64, QString>;
using SqlParams = std::vector<SqlValue>;

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3 *db, const std::string &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const SqlValue &value); // index from 1
    void bindAll(const SqlParams &params);
    bool step(); // true while a row is available

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class Database {
public:
    explicit Database(const QString &path); // throws SqlError when the file cannot be opened
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }

    void exec(const std::string &sql, const SqlParams &params = {});
    qint64 scalar(const std::string &sql, const SqlParams &params = {}, qint64 fallback = 0);
    Statement prepare(const std::string &sql);
    qint64 lastInsertId() const;

    // Every statement run from now on is handed to `observer` as its SQL text, on the thread
    // that runs it; none (an empty function) ends it. For tests that check the query plans.
    void observeStatements(std::function<void(const std::string &)> observer);

    // Runs f inside one transaction; an exception rolls it back and is rethrown.
    template <class F>
    auto transaction(F &&f)
    {
        auto guard = lock();
        exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                exec("COMMIT");
            } else {
                auto result = f();
                exec("COMMIT");
                return result;
            }
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

private:
    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
    std::function<void(const std::string &)> m_observer;
};

} // namespace service
