/*
 * Runs SQL on a PostgreSQL server through libpq, over a pool of connections that grows on demand.
 * A statement is translated when its rows object is made, collects its values as text, and goes to
 * the server at the first step(). It runs on the connection the thread has pinned, or else on one
 * borrowed for that single call. acquire() sets the pin and the last matching release() drops it;
 * begin(), commit() and rollback() count nesting on that pin, so they need it in place. The limit
 * on writers applies only to a thread that enters before it pins a connection.
 */
#include "PostgresDatabase.h"

#include "ServiceLog.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>

namespace service {

namespace {

// The lock every instance's writers take, as a transaction-scoped advisory lock.
constexpr const char *WritersLock = "SELECT pg_advisory_xact_lock(7301946)";
// Statements kept prepared on each connection; past this many, the rest are sent whole.
constexpr size_t PreparedLimit = 256;
constexpr auto PoolWait = std::chrono::seconds(30);
constexpr Oid TextOid = 25;

// atoi gives 0 for an unset or non-numeric variable, so those fall back to the default just as
// zero and negative values do.
size_t poolSize()
{
    const int configured = std::atoi(qgetenv("CAMILLERO_DB_CONNECTIONS").constData());
    return size_t(configured > 0 ? configured : PostgresDatabase::DefaultPoolSize);
}

std::string message(PGconn *conn)
{
    std::string text = conn ? PQerrorMessage(conn) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

PGconn *connect(const std::string &url)
{
    PGconn *conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message lives inside the connection, so it is copied before PQfinish frees it; a
        // failed connection must be freed too.
        const std::string why = message(conn);
        PQfinish(conn);
        throw SqlError("cannot reach the database server: " + why);
    }
    PQsetClientEncoding(conn, "UTF8");
    // "already exists, skipping" and the like: nothing the service's log needs.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    return conn;
}

// A thread's hold on a connection of one database, from its first lock() to its last.
struct Pin {
    PostgresDatabase::Connection *connection = nullptr;
    // Nested acquire() calls; the connection goes back to the pool when this reaches 0.
    int locks = 0;
    int depth = 0; // nested transactions
};
// Each thread sees only its own pins, so the map needs no mutex; the key keeps several databases
// used by one thread apart.
thread_local std::map<const PostgresDatabase *, Pin> pins;

} // namespace

struct PostgresDatabase::Connection {
    PGconn *conn = nullptr;
    // The names exist only in the server session that prepared them, so this map must be emptied
    // whenever the session is replaced.
    std::map<std::string, std::string> prepared; // SQL -> statement name
    ~Connection() { PQfinish(conn); }
};

// One run of one statement. libpq hands over the whole result at once, so rows are still readable
// after a borrowed connection has gone back to the pool.
class PostgresRows final : public Statement::Rows {
public:
    PostgresRows(PostgresDatabase &db, const std::string &sql)
        : m_db(db), m_sql(sql), m_translated(PostgresDatabase::translate(sql, &m_used))
    {
    }
    ~PostgresRows() override { PQclear(m_result); }

    void bind(int index, const SqlValue &value) override
    {
        if (index < 1)
            throw SqlError("bind failed: no parameter " + std::to_string(index));
        // Indexes count from 1 and may come in any order; gaps stay empty and are sent as NULL.
        // Binding only 3 makes three parameters, the first two NULL.
        if (size_t(index) > m_params.size())
            m_params.resize(size_t(index));
        if (const auto *number = std::get_if<qint64>(&value))
            m_params[size_t(index) - 1] = std::to_string(*number);
        else if (const auto *text = std::get_if<QString>(&value))
            m_params[size_t(index) - 1] = text->toStdString();
        else
            m_params[size_t(index) - 1].reset();
    }

    bool step() override
    {
        if (!m_result)
            execute();
        // m_row starts at -1, so the first step lands on row 0; a command that returns no rows
        // gives false at once.
        return ++m_row < PQntuples(m_result);
    }

    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column); }
    qint64 integer(int column) const override
    {
        // Results arrive in text form, booleans as "t" or "f". A NULL reads as an empty string and
        // so gives 0; isNull() tells the two apart.
        const char *value = PQgetvalue(m_result, m_row, column);
        if (value[0] == 't' || value[0] == 'f') // a boolean
            return value[0] == 't';
        return std::strtoll(value, nullptr, 10);
    }
    QString text(int column) const override
    {
        return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }

private:
    void execute()
    {
        m_db.observe(m_sql);
        // A pinned connection has to be used when there is one: only there does the statement run
        // inside the thread's open transaction.
        PostgresDatabase::Connection *c = m_db.pinned();
        const bool borrowed = !c;
        if (borrowed)
            c = m_db.checkout();
        try {
            m_result = run(*c);
        } catch (...) {
            // Without this a failing statement would take its connection out of the pool for good;
            // checkin() also repairs one that was lost.
            if (borrowed)
                m_db.checkin(c);
            throw;
        }
        if (borrowed)
            m_db.checkin(c);
    }

    PGresult *run(PostgresDatabase::Connection &c)
    {
        std::vector<const char *> values;
        // The server finds each value's type from where the statement uses it; one it does not
        // use (a list of values shared by several statements) is sent as text.
        std::vector<Oid> types;
        for (size_t i = 0; i < m_params.size(); ++i) {
            values.push_back(m_params[i] ? m_params[i]->c_str() : nullptr);
            types.push_back(i < m_used.size() && m_used[i] ? 0 : TextOid);
        }
        const int count = int(values.size());
        // The number of values is part of the key, because the same SQL bound with another count
        // needs its own prepared statement.
        const std::string key = m_translated + '\n' + std::to_string(count);
        auto name = c.prepared.find(key);
        if (name == c.prepared.end() && c.prepared.size() < PreparedLimit) {
            // Names stay unique because entries are never removed singly: the map only grows or is
            // cleared together with its session.
            const std::string fresh = "s" + std::to_string(c.prepared.size());
            PQclear(check(c, PQprepare(c.conn, fresh.c_str(), m_translated.c_str(), count, types.data())));
            name = c.prepared.emplace(key, fresh).first;
        }
        PGresult *result = name != c.prepared.end()
                               ? PQexecPrepared(c.conn, name->second.c_str(), count, values.data(), nullptr, nullptr, 0)
                               : PQexecParams(c.conn, m_translated.c_str(), count, types.data(), values.data(), nullptr, nullptr, 0);
        return check(c, result);
    }

    // Passes a good result on to the caller, who must clear it; a failed one is cleared here,
    // after its message is copied. A null result counts as a failure and takes its message from
    // the connection.
    PGresult *check(PostgresDatabase::Connection &c, PGresult *result)
    {
        const auto status = PQresultStatus(result);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return result;
        std::string why = result ? PQresultErrorMessage(result) : message(c.conn);
        PQclear(result);
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        throw SqlError("statement failed (\"" + m_sql + "\"): " + why);
    }

    PostgresDatabase &m_db;
    std::string m_sql;
    std::vector<bool> m_used; // before m_translated, which fills it
    std::string m_translated;
    std::vector<std::optional<std::string>> m_params;
    PGresult *m_result = nullptr;
    int m_row = -1;
};

// The first connection is opened here, so an unreachable server shows at construction. m_all owns
// the connections; m_idle only points at those free to take.
PostgresDatabase::PostgresDatabase(const std::string &url) : m_url(url), m_poolSize(poolSize())
{
    auto first = std::make_unique<Connection>();
    first->conn = connect(m_url);
    m_idle.push_back(first.get());
    m_all.push_back(std::move(first));
}

PostgresDatabase::~PostgresDatabase() = default;

std::string PostgresDatabase::translate(const std::string &sql, std::vector<bool> *used)
{
    std::string out;
    out.reserve(sql.size() + 8);
    int largest = 0;
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled quote inside a literal flips this twice, so the text after it still counts as
        // quoted.
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c != '?') {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
            ++end;
        // For "a = ?2 AND b = ?" the first mark gives 2 and the bare one 3, so the output is "a =
        // $2 AND b = $3" and `used` is false, true, true.
        const int number = end > i + 1 ? std::atoi(sql.substr(i + 1, end - i - 1).c_str()) : largest + 1;
        largest = std::max(largest, number);
        if (used && number > 0) {
            used->resize(std::max(used->size(), size_t(number)));
            (*used)[size_t(number) - 1] = true;
        }
        out += '$' + std::to_string(number);
        i = end - 1;
    }
    return out;
}

PostgresDatabase::Connection *PostgresDatabase::checkout()
{
    std::unique_lock lock(m_poolMutex);
    while (m_idle.empty()) {
        // Connections still being opened count too, since the mutex is released meanwhile: with a
        // limit of 16, 15 open and 1 opening, the next thread waits instead of opening a 17th.
        if (m_all.size() + m_opening < m_poolSize) {
            ++m_opening;
            // Connecting can be slow; other threads must be able to take and return connections
            // during it.
            lock.unlock();
            auto fresh = std::make_unique<Connection>();
            try {
                fresh->conn = connect(m_url);
            } catch (...) {
                lock.lock();
                --m_opening;
                throw;
            }
            lock.lock();
            --m_opening;
            m_all.push_back(std::move(fresh));
            return m_all.back().get();
        }
        if (!m_poolFree.wait_for(lock, PoolWait, [this] { return !m_idle.empty(); }))
            throw SqlError("no database connection came free in time");
    }
    Connection *c = m_idle.back();
    m_idle.pop_back();
    return c;
}

// A connection the server dropped is opened again before anyone else gets it.
void PostgresDatabase::checkin(Connection *connection)
{
    if (PQstatus(connection->conn) != CONNECTION_OK) {
        qCWarning(lcService).noquote() << "database connection lost, opening it again:" << message(connection->conn).c_str();
        PQreset(connection->conn);
        // The new session knows none of the old prepared statements, so they are prepared again on
        // next use; the client encoding is set again as well. If the reset fails, the next
        // checkin() tries once more.
        connection->prepared.clear();
        PQsetClientEncoding(connection->conn, "UTF8");
    } else if (PQtransactionStatus(connection->conn) != PQTRANS_IDLE) {
        PQclear(PQexec(connection->conn, "ROLLBACK")); // never hand on a transaction left open
    }
    {
        std::lock_guard lock(m_poolMutex);
        m_idle.push_back(connection);
    }
    m_poolFree.notify_one();
}

PostgresDatabase::Connection *PostgresDatabase::pinned()
{
    const auto found = pins.find(this);
    return found == pins.end() ? nullptr : found->second.connection;
}

void PostgresDatabase::acquire()
{
    auto found = pins.find(this);
    if (found == pins.end()) {
        // May wait or throw; the pin is stored only afterwards, so a failure leaves none behind.
        Connection *c = checkout();
        found = pins.emplace(this, Pin{c, 0, 0}).first;
    }
    ++found->second.locks;
}

void PostgresDatabase::release()
{
    const auto found = pins.find(this);
    if (found == pins.end() || --found->second.locks > 0)
        return;
    Connection *c = found->second.connection;
    // The pin goes first, so this thread no longer counts as holder once another can take the
    // connection.
    pins.erase(found);
    checkin(c);
}

// A thread that already holds a connection (a read that goes on to write, a transaction inside
// another) writes on it without waiting: it could otherwise wait for a place held by a writer
// that waits for a connection.
bool PostgresDatabase::enterWriters()
{
    // False means no place was taken, so leaveWriters() must not follow: it would lower the count
    // for a place never held.
    if (pins.count(this))
        return false;
    std::unique_lock lock(m_writersMutex);
    m_writersFree.wait(lock, [this] { return m_writers < WriterConnections; });
    ++m_writers;
    return true;
}

void PostgresDatabase::leaveWriters()
{
    {
        std::lock_guard lock(m_writersMutex);
        --m_writers;
    }
    m_writersFree.notify_one();
}

bool PostgresDatabase::inTransaction()
{
    const auto found = pins.find(this);
    return found != pins.end() && found->second.depth > 0;
}

void PostgresDatabase::run(Connection *connection, const char *sql)
{
    PGresult *result = PQexec(connection->conn, sql);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // Copied before PQclear, which frees the text it points to.
    const std::string why = ok ? std::string() : (result ? PQresultErrorMessage(result) : message(connection->conn));
    PQclear(result);
    if (!ok)
        throw SqlError(std::string(sql) + " failed: " + why);
}

void PostgresDatabase::begin()
{
    Pin &pin = pins.at(this);
    if (pin.depth == 0) {
        run(pin.connection, "BEGIN");
        try {
            // Taken as the transaction's first statement, so the work inside starts only when this
            // writer's turn has come. The server frees the lock itself at COMMIT or ROLLBACK.
            run(pin.connection, WritersLock);
        } catch (...) {
            // The depth is still 0 here, so the transaction just opened has to be closed on the
            // spot.
            PQclear(PQexec(pin.connection->conn, "ROLLBACK"));
            throw;
        }
    }
    ++pin.depth;
}

// A COMMIT that fails leaves the depth as it was, for the rollback that follows.
void PostgresDatabase::commit()
{
    Pin &pin = pins.at(this);
    // An inner commit sends nothing and only lowers the depth; the work becomes durable with the
    // outermost one.
    if (pin.depth == 1)
        run(pin.connection, "COMMIT");
    --pin.depth;
}

// Called while an exception is on its way out: a failure here must not replace it.
void PostgresDatabase::rollback()
{
    Pin &pin = pins.at(this);
    // There are no savepoints: an inner rollback only lowers the depth, and its changes are undone
    // only if the outermost level rolls back too.
    if (--pin.depth == 0)
        PQclear(PQexec(pin.connection->conn, "ROLLBACK"));
}

void PostgresDatabase::observe(const std::string &sql)
{
    // The observer runs with this mutex held, so it must not run a statement on this database or
    // replace itself: either would lock the mutex again on the same thread.
    std::lock_guard lock(m_observerMutex);
    if (m_observer)
        m_observer(sql);
}

void PostgresDatabase::observeStatements(std::function<void(const std::string &)> observer)
{
    // Waits for a call in progress, so the former observer is no longer running once this returns.
    std::lock_guard lock(m_observerMutex);
    m_observer = std::move(observer);
}

std::unique_ptr<Statement::Rows> PostgresDatabase::rows(const std::string &sql)
{
    return std::make_unique<PostgresRows>(*this, sql);
}

} // namespace service
