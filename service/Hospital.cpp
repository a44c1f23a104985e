#include "Hospital.h"

#include "Schema.h"
#include "Seed.h"

#include "platform/PasswordHash.h"

#include "ServiceLog.h"

namespace service {

using namespace records;

namespace {

// Built during static initialization; the alias must stay the "Traslados t" of the subqueries
// below.
const std::string currentTraslado = Hospital::currentClause("t");

// Rows (of alias `alias`, with idTraslado and fechaModificacion) of the bearer's current
// transfers where the transfer changed after ?3 or the row itself after ?4.
std::string ofCurrentTransfers(const std::string &alias)
{
    return alias + ".idTraslado IN (SELECT t.idTraslado FROM Traslados t WHERE " + currentTraslado + ") AND (" + alias
           + ".fechaModificacion >= ?4 OR " + alias + ".idTraslado IN (SELECT t.idTraslado FROM Traslados t WHERE "
           + currentTraslado + " AND t.fechaModificacion >= ?3))";
}

} // namespace

// Closed kinds are the completed ones and the server-only 9 and 13.
std::string Hospital::currentClause(const std::string &alias)
{
    return alias + ".idUsuarioCamillero = ?1 AND (" + alias + ".idEstado NOT IN (" + closedStates() + ") OR " + alias
           + ".fechaHora > ?2)";
}

qint64 afterOrAll(const std::optional<DateTime> &stamp)
{
    return stamp ? StampClock::afterStamp(*stamp) : 0;
}

Hospital::Hospital(const QString &location, StampClock::NowFunction now)
    : m_store(Database::open(location)), m_db(*m_store), m_clock(std::move(now)), m_tokens(m_db, m_clock),
      m_sessions(m_db), m_logins(m_db)
{
    createSchema(m_db);
    m_clock.keepIn(&m_db);
    // Asked in the writers' turn: of instances starting together, one seeds.
    m_db.transaction([&] {
        if (m_db.scalar("SELECT COUNT(*) FROM UsuariosCamilleros") != 0)
            return;
        qCInfo(lcService).noquote() << "new database" << (Database::isServerUrl(location) ? QStringLiteral("on the server") : location)
                                    << "- seeding the demo hospital";
        seedDemoHospital(*this);
    });
    absorbStoredStamps();
    hashClearPasswords();
}

// Can be applied again to a stored value, since a hash string passes through and null stays null.
// " Abc " is hashed as "abc"; checkLogin trims and lowers its input in the same way, so changing
// one side alone would make logins fail.
Text Hospital::storedPassword(const Text &given)
{
    if (!given || platform::password::isHashString(*given))
        return given;
    const QString hashed = platform::password::hash(given->trimmed().toLower());
    if (hashed.isEmpty())
        throw std::runtime_error("a password could not be hashed");
    return hashed;
}

// A database written before passwords were hashed keeps them in the clear: hash them, and move
// the users' stamp so that devices replace the clear copies they hold.
void Hospital::hashClearPasswords()
{
    auto guard = m_db.lock();
    // The prefix also covers $argon2id strings, so rows already converted are not picked up again.
    const auto clear = selectRecords<UsuarioCamillero>(
        m_db, "WHERE r.password IS NOT NULL AND r.password NOT LIKE '$argon2i%' ORDER BY r.idUsuario");
    if (clear.empty())
        return;
    qCInfo(lcService).noquote() << "hashing" << clear.size() << "password(s) kept in the clear";
    // One transaction for all users: if one password cannot be hashed, no row changes and the
    // exception leaves the constructor.
    m_db.transaction([&] {
        for (const auto &user : clear) {
            user->password = storedPassword(user->password);
            user->fechaModificacion = m_clock.next();
            saveRecord(m_db, *user);
        }
    });
}

void Hospital::absorbStoredStamps()
{
    // A table with a stamp column that is left out here could hold stamps ahead of the clock after
    // a restart. Destinations, pauses and events are absent because no stamp of theirs is used for
    // reading changes.
    static const char *const stamped[][2] = {
        {"AccesoriosCuidados", "fechaModificacion"}, {"MediosTransportes", "fechaModificacion"},
        {"Sitios", "fechaModificacion"}, {"Motivos", "fechaModificacion"},
        {"TiposAccesoriosCuidados", "fechaModificacion"}, {"TiposSitios", "fechaModificacion"},
        {"TiposUsuariosCamilleros", "fechaModificacion"}, {"TrasladosEstados", "fechaModificacion"},
        {"UsuariosCamilleros", "fechaModificacion"}, {"Traslados", "fechaModificacion"},
        {"Pacientes", "modificado"}, {"TrasladosAccesoriosCuidados", "fechaModificacion"},
        {"TrasladosObservaciones", "fechaModificacion"}, {"Mensajes", "fechaHora"},
    };
    // A row stamped further ahead than any clock runs (stored before such stamps were refused)
    // must not carry every later stamp there.
    const SqlParams plausible{m_clock.now().ticks() + StampClock::PlausibleLead};
    auto guard = m_db.lock();
    for (const auto &[table, column] : stamped) {
        // The limit filters rows before MAX, so one implausible stamp does not hide the newest
        // plausible one in its table. The names joined into the text come from the constant list
        // above.
        const qint64 newest = m_db.scalar(std::string("SELECT MAX(") + column + ") FROM " + table + " WHERE " + column + " <= ?1", plausible);
        m_clock.absorb(DateTime(newest, DateTime::Kind::Unspecified));
    }
}

SqlParams Hospital::bearerParams(qint32 bearer, qint64 trasladoAfter, std::optional<qint64> ownAfter) const
{
    // At noon on Wednesday, closed transfers scheduled after noon on Monday still count.
    const qint64 closedSince = m_clock.now().ticks() - 2 * DateTime::TicksPerDay;
    SqlParams params{qint64(bearer), closedSince, trasladoAfter};
    if (ownAfter)
        params.push_back(*ownAfter);
    return params;
}

// Because a non-empty answer replaces every transfer the device holds, the answer is all of the
// bearer's current transfers as soon as any of them changed, else nothing.
// A transfer given to another bearer after the stamp comes too, with its new holder: so the
// device that held it learns it has left them, whatever else it holds.
RefList<Traslado> Hospital::traslados(qint32 bearer, const std::optional<DateTime> &stamp)
{
    auto guard = m_db.lock();
    const SqlParams params = bearerParams(bearer, afterOrAll(stamp));
    // Kept for as long as closed transfers are: a device away longer logs in afresh.
    const std::string ceded = "SELECT c.idTraslado FROM TrasladosCedidos c WHERE c.idUsuarioCamillero = ?1 "
                              "AND c.fechaModificacion >= ?3 AND c.fechaModificacion > ?2";
    const bool changed = m_db.scalar("SELECT EXISTS (SELECT 1 FROM Traslados t WHERE " + currentTraslado
                                         + " AND t.fechaModificacion >= ?3) OR EXISTS (" + ceded + ")",
                                     params);
    if (!changed)
        return {};
    auto list = selectRecords<Traslado>(m_db,
                                        "WHERE (" + currentClause("r") + ") OR r.idTraslado IN (" + ceded
                                            + ") ORDER BY r.fechaHora, r.idTraslado",
                                        params);
    noteSeen(bearer, list);
    return list;
}

// The bearer's other lists answer the rows of transfers changed after the transfer stamp, and
// rows themselves changed after their own stamp; the device merges them by key, so a repeat
// costs nothing while a missing row would never come back. Each looks its rows up from the
// bearer's current transfers, never the other way round: the parts tables hold every
// transfer's parts since the first day.
RefList<Paciente> Hospital::pacientes(qint32 bearer, const std::optional<DateTime> &trasladoStamp,
                                      const std::optional<DateTime> &stamp)
{
    return selectRecords<Paciente>(
        m_db,
        "WHERE r.numeroAdmision IN (SELECT t.numeroAdmision FROM Traslados t WHERE " + currentTraslado
            + ") AND (r.modificado >= ?4 OR r.numeroAdmision IN (SELECT t.numeroAdmision FROM Traslados t WHERE "
            + currentTraslado + " AND t.fechaModificacion >= ?3)) ORDER BY r.numeroAdmision",
        bearerParams(bearer, afterOrAll(trasladoStamp), afterOrAll(stamp)));
}

RefList<TrasladoAccesorioCuidado> Hospital::accesorios(qint32 bearer, const std::optional<DateTime> &trasladoStamp,
                                                       const std::optional<DateTime> &stamp)
{
    return selectRecords<TrasladoAccesorioCuidado>(m_db, "WHERE " + ofCurrentTransfers("r") + " ORDER BY r.idTrasladoAccesorioCuidado",
                                                   bearerParams(bearer, afterOrAll(trasladoStamp), afterOrAll(stamp)));
}

// Destinations carry no stamp of their own: the console's changes to them move the transfer's.
RefList<TrasladoDestino> Hospital::destinos(qint32 bearer, const std::optional<DateTime> &trasladoStamp)
{
    return selectRecords<TrasladoDestino>(m_db,
                                          "WHERE r.idTraslado IN (SELECT t.idTraslado FROM Traslados t WHERE " + currentTraslado
                                              + " AND t.fechaModificacion >= ?3) ORDER BY r.idTraslado, r.orden, r.id",
                                          bearerParams(bearer, afterOrAll(trasladoStamp)));
}

RefList<TrasladoObservacion> Hospital::observaciones(qint32 bearer, const std::optional<DateTime> &trasladoStamp,
                                                     const std::optional<DateTime> &stamp)
{
    return selectRecords<TrasladoObservacion>(m_db, "WHERE " + ofCurrentTransfers("r") + " ORDER BY r.idTrasladoObservacion",
                                              bearerParams(bearer, afterOrAll(trasladoStamp), afterOrAll(stamp)));
}

RefList<Mensaje> Hospital::mensajes(qint32 user, const std::optional<DateTime> &stamp)
{
    // Both sent and received messages are listed. A read mark does not move fechaHora, so it does
    // not bring a message back here.
    return selectRecords<Mensaje>(m_db,
                                  "WHERE (r.idUsuarioOrigen = ?1 OR r.idUsuarioDestino = ?1) AND r.fechaHora >= ?2 "
                                  "ORDER BY r.fechaHora, r.id",
                                  {qint64(user), afterOrAll(stamp)});
}

Ref<UsuarioCamillero> Hospital::usuario(qint32 id)
{
    return selectOne<UsuarioCamillero>(m_db, "WHERE r.idUsuario = ?1", {qint64(id)});
}

Ref<Traslado> Hospital::traslado(qint32 id)
{
    // Not limited to a bearer or to current transfers; the write methods call it with the lock
    // held and treat null as unknown.
    return selectOne<Traslado>(m_db, "WHERE r.idTraslado = ?1", {qint64(id)});
}

Ref<TrasladoPausa> Hospital::pausa(qint32 idTraslado)
{
    // addPausa deletes earlier pauses; should several rows exist, the highest id wins.
    return selectOne<TrasladoPausa>(m_db, "WHERE r.idTraslado = ?1 ORDER BY r.id DESC", {qint64(idTraslado)});
}

RefList<UsuarioCamilleroObservacion> Hospital::eventos(qint32 user)
{
    // Takes no stamp: the user's whole history is returned in order of id.
    return selectRecords<UsuarioCamilleroObservacion>(m_db, "WHERE r.idUsuario = ?1 ORDER BY r.id", {qint64(user)});
}

} // namespace service
