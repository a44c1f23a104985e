/*
 * Runs the Database interface's statements and transactions on one SQLite connection. rows()
 * prepares a statement as a SqliteRows, which is bound, stepped and read, and finalized on
 * destruction. Transactions nest by a counter: only the outermost level sends BEGIN, COMMIT or
 * ROLLBACK. SQLite errors in these steps become SqlError.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

namespace service {

namespace {

// Reads the connection's latest error message, so call it before any other SQLite call on that
// connection.
[[noreturn]] void fail(sqlite3 *db, const std::string &what)
{
    throw SqlError(what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// One prepared statement. It must be destroyed before its connection is closed. Bind indexes start
// at 1, column numbers at 0, as in SQLite.
class SqliteRows final : public Statement::Rows {
public:
    SqliteRows(sqlite3 *db, const std::string &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(db, "prepare failed for \"" + sql + "\"");
    }
    ~SqliteRows() override { sqlite3_finalize(m_stmt); }

    void bind(int index, const SqlValue &value) override
    {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(value)) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else if (const auto *number = std::get_if<qint64>(&value)) {
            rc = sqlite3_bind_int64(m_stmt, index, *number);
        } else {
            const QByteArray utf8 = std::get<QString>(value).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone
            // before the statement is stepped.
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            fail(m_db, "bind failed");
    }

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, "step failed");
    }

    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const override
    {
        // The text is fetched before its length, because the fetch may convert the value and so
        // change the byte count. NULL gives a null pointer and length 0, hence a null QString.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

SqliteDatabase::SqliteDatabase(const QString &path)
{
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed; its message is copied first.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqlError("cannot open database " + file.toStdString() + ": " + why);
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // With a write-ahead log, readers on other connections can go on while one writes.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_db);
}

std::unique_ptr<Statement::Rows> SqliteDatabase::rows(const std::string &sql)
{
    return std::make_unique<SqliteRows>(m_db, sql);
}

// Takes the lock to read the depth, so another thread waits until the holder lets go; the holder
// itself can ask, since the mutex is recursive.
bool SqliteDatabase::inTransaction()
{
    auto guard = lock();
    return m_depth > 0;
}

// IMMEDIATE takes the write lock at the start, so a transaction that reads first cannot fail later
// when it turns to writing.
void SqliteDatabase::begin()
{
    if (m_depth == 0)
        exec("BEGIN IMMEDIATE");
    ++m_depth;
}

// A COMMIT that fails leaves the depth as it was, for the rollback that follows.
void SqliteDatabase::commit()
{
    if (m_depth == 1)
        exec("COMMIT");
    --m_depth;
}

// An inner rollback only lowers the depth; the changes are undone when the outermost level rolls
// back.
void SqliteDatabase::rollback()
{
    if (--m_depth == 0)
        exec("ROLLBACK");
}

void SqliteDatabase::observeStatements(std::function<void(const std::string &)> observer)
{
    auto guard = lock();
    m_observer = std::move(observer);
    if (!m_observer) {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return;
    }
    // SQLite keeps the address of m_observer, not a copy, so later calls replace the function in
    // place.
    sqlite3_trace_v2(
        m_db, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *statement, void *) {
            const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
            if (sql)
                (*static_cast<std::function<void(const std::string &)> *>(context))(sql);
            return 0;
        },
        &m_observer);
}

} // namespace service
