/*
 * Works out which bearer an HTTP request comes from and keeps that bearer's contact times, first
 * in memory and then in two tables. A request goes through bearerOf to seen, which updates
 * m_entries; handOn swaps that map out and merges it into Contactos and ContactosEscrituras, while
 * all reads the tables and adds what still waits in m_entries. m_mutex guards m_entries and
 * m_handedOn and is not held while SQL runs; m_handing lets one thread at a time do the storing.
 */
#include "Contacts.h"

#include "Database.h"
#include "Hospital.h"
#include "ServiceLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <regex>
#include <vector>

namespace service {

namespace {

// The whole text has to be a number that fits 32 bits: "12" gives 12, while "", "12a", " 12" and
// "+12" give none.
std::optional<qint32> number(const std::string &text)
{
    qint32 value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The key is looked for before it is indexed, because a const json object must not be indexed by a
// missing key. A body that failed to parse is not an object, so it gives none, as do "5" in quotes
// and 5.0.
std::optional<qint32> field(const nlohmann::json &body, const char *key)
{
    if (body.is_object() && body.contains(key) && body[key].is_number_integer())
        return body[key].get<qint32>();
    return std::nullopt;
}

// The contact is credited to whoever holds the transfer when it is looked up, since such requests
// name only the transfer.
std::optional<qint32> bearerOfTransfer(Hospital &hospital, std::optional<qint32> id)
{
    if (!id)
        return std::nullopt;
    const auto t = hospital.traslado(*id);
    return t ? std::optional<qint32>(t->idUsuarioCamillero) : std::nullopt;
}

} // namespace

std::optional<qint32> Contacts::bearerOf(const httplib::Request &req, Hospital &hospital)
{
    // The query parameter settles the matter even when it is unreadable: idUsuario=abc gives none,
    // and neither path nor body is tried.
    if (req.has_param("idUsuario"))
        return number(req.get_param_value("idUsuario"));
    // The optional part is a non-capturing group, so m[1] is the id in both forms:
    // /UsuariosCamilleros/simple/12 and /UsuariosCamilleros/12 both give 12.
    static const std::regex user(R"(/UsuariosCamilleros/(?:simple/)?(\d+))");
    static const std::regex transfer(R"(/Traslados/(?:UpdateDestino/)?(\d+))");
    std::smatch m;
    if (std::regex_match(req.path, m, user))
        return number(m[1].str());
    if (std::regex_match(req.path, m, transfer))
        return bearerOfTransfer(hospital, number(m[1].str()));
    // With exceptions turned off, a malformed or empty body yields a discarded value instead of
    // throwing, and field then returns none.
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (req.path == "/Mensajes") {
        const auto from = field(body, "idUsuarioOrigen");
        // Sender 7 gives 7; sender 16, or no sender at all, falls through to the recipient.
        return from && *from != 16 ? from : field(body, "idUsuarioDestino");
    }
    if (req.path == "/TrasladosPausados")
        return bearerOfTransfer(hospital, field(body, "idTraslado"));
    return field(body, "idUsuario");
}

void Contacts::seen(const httplib::Request &req, Hospital &hospital)
{
    // Whatever is not GET or HEAD counts as a write, and a request without a bearer leaves no
    // trace.
    if (const auto bearer = bearerOf(req, hospital))
        seen(hospital.database(), *bearer, hospital.clock().now(), req.method != "GET" && req.method != "HEAD");
}

namespace {

using records::DateTime;

// There is no timer: the interval is tested only when a contact arrives, so the last reads before
// a quiet spell wait in memory for the next one.
constexpr auto HandOnEvery = std::chrono::seconds(2);
constexpr size_t RowsPerStatement = 200;

qint64 ticksOf(const std::optional<DateTime> &t)
{
    return t ? t->ticks() : 0;
}

// Several instances hand on the same bearers: each row keeps the latest time any of them heard.
void storeLatest(Database &db, const std::vector<std::tuple<qint32, qint64, qint64>> &rows)
{
    // Each pass takes up to 200 rows, which bounds a statement to 600 parameters: 450 rows go out
    // as 200, 200 and 50.
    for (size_t from = 0; from < rows.size(); from += RowsPerStatement) {
        const size_t to = std::min(rows.size(), from + RowsPerStatement);
        std::string sql = "INSERT INTO Contactos (idUsuario, ultimo, ultimaEscritura) VALUES ";
        SqlParams params;
        for (size_t i = from; i < to; ++i) {
            const auto &[bearer, last, lastWrite] = rows[i];
            // The marks are numbered from the parameters already pushed, so they have to be built
            // before this row's values are added: the second row gets ?4, ?5 and ?6.
            const std::string n = std::to_string(params.size() + 1);
            sql += (i > from ? ", (?" : "(?") + n + ", ?" + std::to_string(params.size() + 2) + ", ?"
                   + std::to_string(params.size() + 3) + ")";
            params.push_back(qint64(bearer));
            params.push_back(last);
            // Zero stands for "no write heard" and is stored as NULL.
            params.push_back(lastWrite ? SqlValue(lastWrite) : SqlValue());
        }
        // An incoming NULL write time fails the comparison and so keeps the stored one, while a
        // stored NULL gives way to whatever comes in.
        sql += " ON CONFLICT (idUsuario) DO UPDATE SET "
               "ultimo = CASE WHEN excluded.ultimo > Contactos.ultimo THEN excluded.ultimo ELSE Contactos.ultimo END, "
               "ultimaEscritura = CASE WHEN Contactos.ultimaEscritura IS NULL OR excluded.ultimaEscritura > Contactos.ultimaEscritura "
               "THEN excluded.ultimaEscritura ELSE Contactos.ultimaEscritura END";
        db.exec(sql, params);
    }
}

} // namespace

void Contacts::seen(Database &db, qint32 bearer, const DateTime &at, bool write)
{
    bool due = write;
    {
        std::lock_guard lock(m_mutex);
        Entry &e = m_entries[bearer];
        // Taking the larger time keeps a contact that arrives out of order from moving the
        // bearer's time back.
        e.last = std::max(e.last.value_or(at), at);
        if (write) {
            e.lastWrite = std::max(e.lastWrite.value_or(at), at);
            e.writes.push_back(at);
        }
        due = due || std::chrono::steady_clock::now() - m_handedOn >= HandOnEvery;
    }
    // Called after the block above has released m_mutex, because handOn locks it again and
    // std::mutex is not recursive.
    if (due)
        handOn(db);
}

// Rows are sorted by bearer, so that two instances handing on the same bearers lock their rows
// in the same order.
void Contacts::handOn(Database &db)
{
    // A thread that finds a hand-on running leaves at once instead of waiting; what it noted after
    // the swap stays in m_entries for a later call.
    std::unique_lock handing(m_handing, std::try_to_lock);
    if (!handing.owns_lock())
        return;
    std::map<qint32, Entry> taken;
    {
        std::lock_guard lock(m_mutex);
        // The swap empties the map in one step, so requests can go on noting contacts during the
        // SQL. The time is set before storing, so a failed attempt also makes reads wait out the
        // interval.
        taken.swap(m_entries);
        m_handedOn = std::chrono::steady_clock::now();
    }
    std::vector<std::tuple<qint32, qint64, qint64>> rows;
    std::vector<std::pair<qint32, qint64>> writes;
    for (const auto &[bearer, e] : taken) {
        rows.emplace_back(bearer, ticksOf(e.last), ticksOf(e.lastWrite));
        for (const auto &w : e.writes)
            writes.emplace_back(bearer, w.ticks());
    }
    try {
        auto guard = db.lock();
        storeLatest(db, rows);
        for (const auto &[bearer, at] : writes)
            db.exec("INSERT INTO ContactosEscrituras (idUsuario, fechaHora) VALUES (?1, ?2)", {qint64(bearer), at});
        // Old writes are trimmed only when new ones were stored. Rows that linger do no harm to
        // the counts, since all filters by time itself.
        if (!writes.empty())
            db.exec("DELETE FROM ContactosEscrituras WHERE fechaHora < ?1",
                    {writes.back().second - qint64(RecentSeconds) * DateTime::TicksPerSecond});
    } catch (const SqlError &) {
        // Kept for the next hand-on: a contact is worth less than the request that brought it.
        std::lock_guard lock(m_mutex);
        // Contacts noted during the attempt are merged, not overwritten: an empty optional
        // compares below any time, and the older writes go in front to keep their order.
        for (auto &[bearer, e] : taken) {
            Entry &now = m_entries[bearer];
            now.last = std::max(now.last, e.last);
            now.lastWrite = std::max(now.lastWrite, e.lastWrite);
            now.writes.insert(now.writes.begin(), e.writes.begin(), e.writes.end());
        }
        qCWarning(lcService) << "the bearers' contacts could not be stored; kept for the next try";
    }
}

std::map<qint32, Contacts::Contact> Contacts::all(Database &db, const DateTime &now) const
{
    const qint64 oldest = now.ticks() - qint64(RecentSeconds) * DateTime::TicksPerSecond;
    std::map<qint32, Contact> out;
    {
        auto guard = db.lock();
        Statement s = db.prepare("SELECT idUsuario, ultimo, ultimaEscritura FROM Contactos");
        while (s.step()) {
            Contact &c = out[qint32(s.integer(0))];
            c.last = DateTime(s.integer(1), DateTime::Kind::Unspecified);
            if (!s.isNull(2) && s.integer(2) != 0)
                c.lastWrite = DateTime(s.integer(2), DateTime::Kind::Unspecified);
        }
        Statement w = db.prepare("SELECT idUsuario, COUNT(*) FROM ContactosEscrituras WHERE fechaHora >= ?1 GROUP BY idUsuario");
        w.bind(1, oldest);
        // Indexing creates the bearer's entry when the first query gave no row for it.
        while (w.step())
            out[qint32(w.integer(0))].recentWrites = int(w.integer(1));
    }
    // Taken only after the database guard is gone, so the two locks are never held together here.
    std::lock_guard lock(m_mutex);
    for (const auto &[bearer, e] : m_entries) {
        Contact &c = out[bearer];
        c.last = std::max(c.last, e.last);
        c.lastWrite = std::max(c.lastWrite, e.lastWrite);
        for (const auto &w : e.writes)
            c.recentWrites += w.ticks() >= oldest ? 1 : 0;
    }
    return out;
}

} // namespace service
