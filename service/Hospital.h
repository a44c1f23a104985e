#pragma once

// The hospital's data as the REST contract and the console see it: reads by change stamp,
// the bearer's own lists, and the writes. Thread-safe: every operation holds the database lock.

#include "ConsoleSessions.h"
#include "Database.h"
#include "DeviceTokens.h"
#include "LoginThrottle.h"
#include "RecordTable.h"
#include "StampClock.h"

#include <optional>
#include <vector>

namespace service {

class Hospital {
public:
    // Opens (and when new, creates and seeds) the database: a SQLite file or a postgresql://
    // URL (see Database::open); brings its schema up to date first.
    Hospital(const QString &location, StampClock::NowFunction now = {});

    Database &database() { return m_db; }
    StampClock &clock() { return m_clock; }
    DeviceTokens &deviceTokens() { return m_tokens; }
    ConsoleSessions &consoleSessions() { return m_sessions; }
    LoginThrottle &logins() { return m_logins; }

    // Catalogue lists: rows whose stamp field is after `stamp` (all when none).
    template <class R>
    records::RefList<R> changedSince(const std::optional<records::DateTime> &stamp, const char *stampField = "fechaModificacion")
    {
        const std::string key = table_detail::keyName<R>();
        if (!stamp)
            return selectRecords<R>(m_db, "ORDER BY r." + key);
        return selectRecords<R>(m_db, std::string("WHERE r.") + stampField + " >= ?1 ORDER BY r." + key,
                                {StampClock::afterStamp(*stamp)});
    }

    // The bearer's lists. A bearer's current transfers are those not closed, and closed ones
    // scheduled within the last 2 days.
    records::RefList<records::Traslado> traslados(qint32 bearer, const std::optional<records::DateTime> &stamp);
    records::RefList<records::Paciente> pacientes(qint32 bearer, const std::optional<records::DateTime> &trasladoStamp,
                                                  const std::optional<records::DateTime> &stamp);
    records::RefList<records::TrasladoAccesorioCuidado>
    accesorios(qint32 bearer, const std::optional<records::DateTime> &trasladoStamp,
               const std::optional<records::DateTime> &stamp);
    records::RefList<records::TrasladoDestino> destinos(qint32 bearer, const std::optional<records::DateTime> &trasladoStamp);
    records::RefList<records::TrasladoObservacion>
    observaciones(qint32 bearer, const std::optional<records::DateTime> &trasladoStamp,
                  const std::optional<records::DateTime> &stamp);
    records::RefList<records::Mensaje> mensajes(qint32 user, const std::optional<records::DateTime> &stamp);
    records::Ref<records::UsuarioCamillero> usuario(qint32 id);
    records::Ref<records::Traslado> traslado(qint32 id);
    records::Ref<records::TrasladoPausa> pausa(qint32 idTraslado);

    // A device's write to a transfer's progress, made by `writer` (none: a peer of the bare
    // contract that does not say). A transfer that is closed, or held by another bearer than the
    // writer, keeps what it holds: the write is a conflict, answered with the transfer as it
    // stands. A write that repeats what the transfer already holds is a retry after a lost answer:
    // taken, changing nothing.
    struct StateWrite {
        enum class Outcome { Unknown, Stored, Conflict };
        Outcome outcome = Outcome::Unknown;
        records::Ref<records::Traslado> record; // as it stands after the write
        bool otherBearer = false;               // the conflict is that another bearer holds it
        records::Ref<records::TrasladoPausa> pausa; // the pause kept, for a pause
    };
    StateWrite writeEstado(qint32 id, const records::Traslado &received, std::optional<qint32> writer);
    StateWrite writeDestinoActual(qint32 id, const records::Traslado &received, std::optional<qint32> writer);
    StateWrite writePausa(const records::TrasladoPausa &pausa, std::optional<qint32> writer);
    // Other writes from the bearer's device; nothing (null) when the record they name is unknown.
    records::Ref<records::UsuarioCamillero> writeUsuario(qint32 id, const records::UsuarioCamillero &received);
    records::Ref<records::Mensaje> markMensaje(const records::Mensaje &received);
    // New records: a repeat of one already stored gives the stored one back.
    records::TrasladoObservacion addObservacion(records::TrasladoObservacion observacion);
    records::TrasladoPausa addPausa(records::TrasladoPausa pausa);
    records::UsuarioCamilleroObservacion addEvento(records::UsuarioCamilleroObservacion evento);
    records::Mensaje addMensaje(records::Mensaje mensaje);

    // Console side.
    records::Traslado saveTraslado(records::Traslado traslado); // new when idTraslado is 0
    void setDestinos(qint32 idTraslado, const std::vector<qint32> &sitios);
    void setAccesorios(qint32 idTraslado, const std::vector<qint32> &accesorios);
    void touchTraslado(qint32 idTraslado);
    // The password is stored as its hash string (see storedPassword).
    records::UsuarioCamillero saveUsuario(records::UsuarioCamillero usuario);
    // The user whose login name matches (trimmed, any letter case) and whose stored hash the
    // password verifies; null otherwise. Costs one hash whether or not the name is known.
    records::Ref<records::UsuarioCamillero> checkLogin(const QString &usuario, const QString &password);
    template <class R>
    R saveCatalogue(R record)
    {
        auto write = m_db.write();
        if constexpr (requires { record.fechaModificacion = m_clock.next(); })
            record.fechaModificacion = m_clock.next();
        if constexpr (requires { record.modificado = m_clock.next(); })
            record.modificado = m_clock.next();
        if constexpr (requires { record.fechaCreacion == records::DateTime(); })
            if (record.fechaCreacion == records::DateTime())
                record.fechaCreacion = m_clock.now();
        saveRecord(m_db, record);
        return record;
    }
    records::RefList<records::UsuarioCamilleroObservacion> eventos(qint32 user);

    // What the console follows (ConsoleJournal.cpp). Every change of a transfer (or of its parts)
    // and of a message takes the next change number; the console's poll asks for what changed
    // after the number it holds. A transfer's history keeps its changes of state or bearer, and
    // the bearer events matched to it by the transfer that bearer was acting on at the time.
    void noteChange(std::optional<qint32> idTraslado, std::optional<qint32> idMensaje = std::nullopt);
    qint64 lastChange();
    // The oldest change number still kept; a page holding an older one gets everything again.
    qint64 oldestChange();
    void noteTransferWrite(const records::Traslado *before, const records::Traslado &after, bool byConsole);
    // The transfer the event belongs to, none when the bearer has written no state yet.
    std::optional<qint32> noteEvento(const records::UsuarioCamilleroObservacion &evento);
    // A note on the transfer, in the order the service received it.
    void noteObservacion(const records::TrasladoObservacion &observacion);
    // The first load of each transfer by its bearer's phone after its assignment.
    void noteSeen(qint32 bearer, const records::RefList<records::Traslado> &loaded);
    static constexpr qint64 KeptChanges = 100000;

    // SQL condition for a current transfer of table alias `alias`: ?1 the bearer, ?2 the oldest
    // schedule a closed transfer may have to still count.
    static std::string currentClause(const std::string &alias);

    // What the user table keeps of a password: the Argon2id hash string of the text as the
    // device's offline login compares it (trimmed, lower case); a hash string is kept as it is.
    static records::Text storedPassword(const records::Text &given);
    SqlParams bearerParams(qint32 bearer, qint64 trasladoAfter, std::optional<qint64> ownAfter = std::nullopt) const;

private:
    void absorbStoredStamps();
    void hashClearPasswords();

    std::unique_ptr<Database> m_store;
    Database &m_db;
    StampClock m_clock;
    DeviceTokens m_tokens;
    ConsoleSessions m_sessions;
    LoginThrottle m_logins;
};

// The first tick after a stamp, or 0 (everything) when no stamp was given.
qint64 afterOrAll(const std::optional<records::DateTime> &stamp);

} // namespace service
