/*
 * Builds the SQL for a record type from its field list and moves values between record and row.
 * Creating, selecting, binding and reading all walk records::forEachField in the same order, so
 * position n means the same field in a column list, a parameter list and a result row. TableName
 * picks the table, and the overloads in table_detail translate one field at a time. Loading goes
 * from selectOne through selectRecords to readRecord; saving goes from saveRecord through
 * recordParams.
 */
#pragma once

// Stores any record type in a table whose columns are the record's own fields, in declared
// order, so no record needs SQL of its own. Dates are kept as ticks of wall-clock time without a
// zone: the service compares them as plain local times.

#include "Database.h"

#include "records/Records.h"

#include <string>

namespace service {

// Left undefined on purpose: using a record that has no line in the list below fails to compile.
template <class R>
struct TableName; // specialised below: the table that holds R

#define CAMILLERO_TABLE(Type, Name)                                                                      \
    template <>                                                                                          \
    struct TableName<records::Type> {                                                                    \
        static constexpr const char *value = Name;                                                       \
    };
// Schema.cpp spells these table names out again in its index statements, so a rename has to be
// made in both places.
CAMILLERO_TABLE(AccesorioCuidado, "AccesoriosCuidados")
CAMILLERO_TABLE(MedioTransporte, "MediosTransportes")
CAMILLERO_TABLE(Sitio, "Sitios")
CAMILLERO_TABLE(Motivo, "Motivos")
CAMILLERO_TABLE(TipoAccesorioCuidado, "TiposAccesoriosCuidados")
CAMILLERO_TABLE(TipoSitio, "TiposSitios")
CAMILLERO_TABLE(TipoUsuarioCamillero, "TiposUsuariosCamilleros")
CAMILLERO_TABLE(TrasladoEstado, "TrasladosEstados")
CAMILLERO_TABLE(TrasladoTipo, "TrasladosTipos")
CAMILLERO_TABLE(UsuarioCamillero, "UsuariosCamilleros")
CAMILLERO_TABLE(Traslado, "Traslados")
CAMILLERO_TABLE(Paciente, "Pacientes")
CAMILLERO_TABLE(TrasladoDestino, "TrasladosDestinos")
CAMILLERO_TABLE(TrasladoAccesorioCuidado, "TrasladosAccesoriosCuidados")
CAMILLERO_TABLE(TrasladoObservacion, "TrasladosObservaciones")
CAMILLERO_TABLE(TrasladoPausa, "TrasladosPausados")
CAMILLERO_TABLE(Mensaje, "Mensajes")
CAMILLERO_TABLE(UsuarioCamilleroObservacion, "UsuariosCamillerosObservaciones")
#undef CAMILLERO_TABLE

namespace table_detail {

// The pointer only selects the overload by type and is never read; tableStatement passes null. A
// field of a new type needs a columnType, a toSql and a fromSql that agree on storage and on
// whether NULL is possible.
inline const char *columnType(qint32 *) { return "INTEGER NOT NULL"; }
inline const char *columnType(bool *) { return "INTEGER NOT NULL"; }
inline const char *columnType(records::DateTime *) { return "INTEGER NOT NULL"; }
inline const char *columnType(records::Text *) { return "TEXT"; }
inline const char *columnType(records::OptInt *) { return "INTEGER"; }
inline const char *columnType(records::OptDateTime *) { return "INTEGER"; }

inline SqlValue toSql(qint32 v) { return qint64(v); }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
inline SqlValue toSql(const records::DateTime &v) { return v.ticks(); }
// An absent optional becomes a default SqlValue, which is bound as NULL, so it stays distinct from
// a text that is present but empty.
inline SqlValue toSql(const records::Text &v) { return v ? SqlValue(*v) : SqlValue(); }
inline SqlValue toSql(const records::OptInt &v) { return v ? SqlValue(qint64(*v)) : SqlValue(); }
inline SqlValue toSql(const records::OptDateTime &v) { return v ? SqlValue(v->ticks()) : SqlValue(); }

// Only ticks are stored, so a value saved with another kind reads back as Unspecified with the
// same ticks.
inline records::DateTime stored(qint64 ticks) { return {ticks, records::DateTime::Kind::Unspecified}; }

inline void fromSql(const Statement &s, int c, qint32 &to) { to = qint32(s.integer(c)); }
inline void fromSql(const Statement &s, int c, bool &to) { to = s.integer(c) != 0; }
inline void fromSql(const Statement &s, int c, records::DateTime &to) { to = stored(s.integer(c)); }
inline void fromSql(const Statement &s, int c, records::Text &to)
{
    to = s.isNull(c) ? records::Text() : records::Text(s.text(c));
}
inline void fromSql(const Statement &s, int c, records::OptInt &to)
{
    to = s.isNull(c) ? records::OptInt() : records::OptInt(qint32(s.integer(c)));
}
inline void fromSql(const Statement &s, int c, records::OptDateTime &to)
{
    to = s.isNull(c) ? records::OptDateTime() : records::OptDateTime(stored(s.integer(c)));
}

template <class R, class F>
constexpr bool isKey(const F &f)
{
    // Pointers to members of different types cannot be compared, so the types are matched at
    // compile time first. Another field of the key's type still gets false, because the pointers
    // differ.
    if constexpr (std::is_same_v<decltype(f.member), std::remove_cv_t<decltype(R::key)>>)
        return f.member == R::key;
    return false;
}

template <class R>
std::string keyName()
{
    std::string name;
    records::forEachField<R>([&](const auto &f) {
        if (isKey<R>(f))
            name = f.name;
    });
    return name;
}

} // namespace table_detail

template <class R>
std::string columnList(const std::string &prefix = {})
{
    std::string out;
    records::forEachField<R>([&](const auto &f) {
        out += (out.empty() ? "" : ", ") + prefix + f.name;
    });
    return out;
}

// The table of R, created when missing.
template <class R>
std::string tableStatement()
{
    const std::string key = table_detail::keyName<R>();
    std::string columns;
    records::forEachField<R>([&](const auto &f) {
        using T = std::remove_reference_t<decltype(std::declval<R>().*(f.member))>;
        columns += columns.empty() ? "" : ", ";
        columns += std::string(f.name) + " ";
        // Compares the text of the names. SQLite accepts NULL in a primary key that is not
        // INTEGER, hence the explicit NOT NULL for text keys.
        if (f.name == key)
            columns += std::is_same_v<T, qint32> ? "INTEGER PRIMARY KEY" : "TEXT PRIMARY KEY NOT NULL";
        else
            columns += table_detail::columnType(static_cast<T *>(nullptr));
    });
    // An existing table is left as it is, so a field added to a record does not reach databases
    // already created through this statement.
    return std::string("CREATE TABLE IF NOT EXISTS ") + TableName<R>::value + " (" + columns + ")";
}

template <class R>
SqlParams recordParams(const R &record)
{
    SqlParams params;
    records::forEachField<R>([&](const auto &f) { params.push_back(table_detail::toSql(record.*(f.member))); });
    return params;
}

template <class R>
R readRecord(const Statement &s, int firstColumn = 0)
{
    R record;
    int column = firstColumn;
    // Reads by position: the query must select the fields in columnList order, without gaps, from
    // firstColumn on.
    records::forEachField<R>([&](const auto &f) { table_detail::fromSql(s, column++, record.*(f.member)); });
    return record;
}

// Rows of R matching the tail of a SELECT ("WHERE ... ORDER BY ..."), values bound in order.
// The tail may name the table's columns with the alias "r".
template <class R>
records::RefList<R> selectRecords(Database &db, const std::string &tail = {}, const SqlParams &params = {})
{
    // Held until the last row is read; declared before the statement, so the statement is
    // destroyed before the lock is released.
    auto guard = db.lock();
    Statement s = db.prepare("SELECT " + columnList<R>("r.") + " FROM " + TableName<R>::value + " r " + tail);
    s.bindAll(params);
    records::RefList<R> out;
    while (s.step())
        out.push_back(std::make_shared<R>(readRecord<R>(s)));
    return out;
}

template <class R>
records::Ref<R> selectOne(Database &db, const std::string &tail, const SqlParams &params)
{
    // The tail must not carry a LIMIT of its own, and needs an ORDER BY when several rows could
    // match and it matters which one comes back.
    auto rows = selectRecords<R>(db, tail + " LIMIT 1", params);
    return rows.empty() ? nullptr : rows.front();
}

// Transfer state codes are values shared with the devices, 0 ("ASIGNADO") included; for every
// other record an integer key of 0 means "new".
template <class R>
constexpr bool zeroKeyIsNew = !std::is_same_v<R, records::TrasladoEstado>;

// Inserts or replaces by key. An integer key of 0 takes the next after the table's largest
// (inside a transaction, whose writers run one at a time), written back into the record; a new
// record never replaces one of the same key.
template <class R>
void saveRecord(Database &db, R &record)
{
    using Key = std::remove_reference_t<decltype(record.*(R::key))>;
    constexpr bool numbered = zeroKeyIsNew<R> && std::is_same_v<Key, qint32>;
    // Built once for each record type, on the first save, then reused.
    static const auto statements = [] {
        const std::string table = TableName<R>::value;
        const std::string key = table_detail::keyName<R>();
        std::string marks, freshMarks, updates;
        records::forEachField<R>([&, index = 0](const auto &f) mutable {
            const std::string mark = "?" + std::to_string(++index);
            const bool isKey = table_detail::isKey<R>(f);
            marks += (index > 1 ? ", " : "") + mark;
            // With a NULL key the subquery supplies the number: 1 in an empty table, 42 when the
            // largest key is 41. The key keeps its mark, so both statements take the same
            // parameters.
            freshMarks += (index > 1 ? ", " : "")
                          + (isKey ? "COALESCE(" + mark + ", (SELECT COALESCE(MAX(" + key + "), 0) + 1 FROM " + table + "))" : mark);
            if (!isKey)
                updates += (updates.empty() ? "" : ", ") + std::string(f.name) + " = excluded." + f.name;
        });
        const std::string insert = "INSERT INTO " + table + " (" + columnList<R>() + ") VALUES (";
        // For fields id and nombre the first reads (id, nombre) VALUES (?1, ?2) ON CONFLICT (id)
        // DO UPDATE SET nombre = excluded.nombre. A record with nothing but a key has no column to
        // update, hence NOTHING. The second has no conflict clause, so a key already taken is an
        // error.
        return std::pair{insert + marks + ") ON CONFLICT (" + key + ") DO "
                             + (updates.empty() ? "NOTHING" : "UPDATE SET " + updates),
                         insert + freshMarks + ") RETURNING " + key};
    }();
    SqlParams params = recordParams(record);
    if constexpr (numbered) {
        if (record.*(R::key) == 0) {
            records::forEachField<R>([&, index = 0](const auto &f) mutable {
                // The 0 must become NULL here, or COALESCE would keep it and store the row under
                // key 0.
                if (table_detail::isKey<R>(f))
                    params[size_t(index)] = SqlValue();
                ++index;
            });
            // The record gets its key only once the insert has returned it; if the insert throws,
            // the key is still 0.
            record.*(R::key) = qint32(db.scalar(statements.second, params));
            return;
        }
    }
    // Every column but the key is overwritten, so an optional left empty in the record clears the
    // stored value.
    db.exec(statements.first, params);
}

} // namespace service
