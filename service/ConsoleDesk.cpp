/*
 * Works out, from the stored transfers and their history, which bearers suit a transfer and which
 * open transfers or bearers have waited too long. Nothing computed is kept: suggestions and
 * attention read the database afresh on each call, under its lock. The time limits come from the
 * table Ajustes, with the defaults of Allowances where no row exists. Each attention item carries
 * a key built from the facts behind it; acknowledge stores that key, and attention leaves out
 * items whose key is stored, until the facts change and produce a new one.
 */
#include "ConsoleDesk.h"

#include "Contacts.h"
#include "Hospital.h"
#include "Schema.h"
#include "Suggestion.h"

#include "records/Codes.h"

#include <algorithm>
#include <map>
#include <set>

namespace service::console {

using namespace records;

namespace {

// Stored ticks say nothing of a time zone, so the kind is given as Unspecified, as for the
// transfer times rebuilt in attention.
std::string iso(qint64 ticks)
{
    return DateTime(ticks, DateTime::Kind::Unspecified).toIso().toStdString();
}

// The state must lie past EstadoPendiente, still be active and not be a pause. A paused bearer is
// thus not expected to write, and does not count as under way in the suggestions.
bool isWalking(qint32 code)
{
    return code > codes::EstadoPendiente && codes::isActiveState(code) && code != codes::EstadoPausado;
}

// Also the prefix of the settings by type: the one for URGENTE is stored under
// "permisoInicio.URGENTE".
const char *const StartKey = "permisoInicio";
const char *const SilenceKey = "permisoSilencio";

// The type's own setting wins, then the general one, then the default. URGENTE skips the general
// one: with only permisoInicio stored, as 2400, NORMAL waits 2400 seconds but URGENTE still 600.
qint64 startAllowance(Hospital &h, const QString &type)
{
    const Allowances d;
    const qint64 general = setting(h, StartKey, d.inicio);
    return setting(h, std::string(StartKey) + "." + type.toStdString(), type == u"URGENTE" ? d.inicioUrgente : general);
}

} // namespace

// A key with no row gives the fallback, so settings need not be stored before they are used.
qint64 setting(Hospital &h, const std::string &key, qint64 fallback)
{
    return h.database().scalar("SELECT valor FROM Ajustes WHERE clave = ?1", {QString::fromStdString(key)}, fallback);
}

void setSetting(Hospital &h, const std::string &key, qint64 value)
{
    Database &db = h.database();
    // Delete and insert replace the value whether or not the key existed, and leave one row for
    // it. The transaction keeps a failure in between from losing the old value.
    db.transaction([&] {
        db.exec("DELETE FROM Ajustes WHERE clave = ?1", {QString::fromStdString(key)});
        db.exec("INSERT INTO Ajustes (clave, valor) VALUES (?1, ?2)", {QString::fromStdString(key), value});
    });
}

// Lists the values in force, not just the stored ones, so the defaults show up too, with one entry
// for each type of transfer.
Json settings(Hospital &h)
{
    Json out = Json::object();
    out[StartKey] = setting(h, StartKey, Allowances().inicio);
    out[SilenceKey] = setting(h, SilenceKey, Allowances().silencio);
    for (const auto &t : selectRecords<TrasladoTipo>(h.database(), "ORDER BY r.id")) {
        const QString name = t->nombre.value_or(QString());
        out[std::string(StartKey) + "." + name.toStdString()] = startAllowance(h, name);
    }
    return out;
}

// Gathers for each bearer the facts that suggestion::score weighs: open transfers, last known site
// and idle time. Bearers off shift or not active are not left out here; their flags go to the
// score with the rest.
Json suggestions(Hospital &h, qint32 origin)
{
    Database &db = h.database();
    auto guard = db.lock();
    const qint64 now = h.clock().now().ticks();
    // A site that is not found gets type -1.
    const auto siteType = [&](qint64 site) { return qint32(db.scalar("SELECT idTIpoSitio FROM Sitios WHERE idSitio = ?1", {site}, -1)); };
    const suggestion::Transfer transfer{origin, siteType(origin)};
    Json out = Json::array();
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2 ORDER BY r.apellido, r.nombre")) {
        suggestion::Bearer b;
        b.activo = u->activo;
        b.turnoActivo = u->turnoActivo;
        const SqlParams me{qint64(u->idUsuario)};
        Statement open = db.prepare("SELECT idEstado FROM Traslados WHERE idUsuarioCamillero = ?1 AND idEstado NOT IN (" + closedStates() + ")");
        open.bindAll(me);
        while (open.step()) {
            ++b.abiertos;
            b.enCurso = b.enCurso || isWalking(qint32(open.integer(0)));
        }
        // The bearer's latest own step, leaving out what the console wrote for them, tells where
        // they are and since when. If the step has no current site, the origin of its transfer
        // stands in.
        Statement last = db.prepare("SELECT h.idSitioActual, t.idSitioOrigen, h.fechaHora FROM TrasladosHistorial h JOIN Traslados t ON "
                                    "t.idTraslado = h.idTraslado WHERE h.idUsuario = ?1 AND h.porConsola = 0 AND h.idEstado IS NOT NULL "
                                    "ORDER BY h.id DESC LIMIT 1");
        last.bindAll(me);
        if (last.step()) {
            b.sitio = qint32(last.isNull(0) ? last.integer(1) : last.integer(0));
            // Ticks are turned into whole seconds: a step made ten minutes ago gives 600. Without
            // any step of their own, the bearer is placed at the origin of their latest transfer
            // and the idle time stays unset; -1 means there is no such transfer either, and the
            // site stays unset too.
            b.ociosoSegundos = (now - last.integer(2)) / DateTime::TicksPerSecond;
        } else if (const qint64 site = db.scalar("SELECT idSitioOrigen FROM Traslados WHERE idUsuarioCamillero = ?1 "
                                                 "ORDER BY fechaHora DESC, idTraslado DESC LIMIT 1", me, -1); site >= 0) {
            b.sitio = qint32(site);
        }
        if (b.sitio)
            b.tipoSitio = siteType(*b.sitio);
        const auto s = suggestion::score(b, transfer);
        Json reasons = Json::array();
        for (const QString &r : s.motivos)
            reasons.push_back(r.toStdString());
        out.push_back({{"idUsuario", u->idUsuario}, {"nombre", u->nombre.value_or(QString()).toStdString()},
                       {"apellido", u->apellido.value_or(QString()).toStdString()}, {"puntaje", s.puntaje}, {"motivos", reasons}});
    }
    // The sort is stable, so bearers with equal scores stay in the query's order, by surname and
    // then name.
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) { return a["puntaje"] > b["puntaje"]; });
    return out;
}

// Goes once through the open transfers, by due time, and gives each at most one item: unassigned,
// else not started in time, else its bearer silent.
Json attention(Hospital &h, const Contacts &contacts)
{
    Database &db = h.database();
    auto guard = db.lock();
    const DateTime now = h.clock().now();
    std::map<qint32, QString> typeNames;
    for (const auto &t : selectRecords<TrasladoTipo>(db))
        typeNames[t->id] = t->nombre.value_or(QString());
    std::map<qint32, bool> bearers;
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2"))
        bearers[u->idUsuario] = true;
    const qint64 silence = setting(h, SilenceKey, Allowances().silencio) * DateTime::TicksPerSecond;
    Json out = Json::array();
    // Every item passes through here, so an acknowledged key is dropped whatever its type.
    const auto add = [&](Json item) {
        if (!db.scalar("SELECT COUNT(*) FROM AtencionesReconocidas WHERE clave = ?1", {QString::fromStdString(item["clave"].get<std::string>())}))
            out.push_back(std::move(item));
    };
    // Silence belongs to the bearer, not to the transfer: one walking with three transfers is
    // checked once, at the earliest due, and raises one item.
    std::map<qint32, bool> silentChecked;
    std::optional<std::map<qint32, Contacts::Contact>> heard; // read once, if a walk needs it
    // Kept by type name, so a type's settings are read once per call and not once per transfer.
    std::map<QString, qint64> allowance;
    // Only the columns needed: on a long day most open transfers are read on every poll.
    Statement open = db.prepare("SELECT idTraslado, idUsuarioCamillero, idEstado, idTipoTraslado, fechaHora, fechaCreacion, "
                                "fechaModificacion FROM Traslados WHERE idEstado NOT IN (" + closedStates() + ") ORDER BY fechaHora, idTraslado");
    while (open.step()) {
        // The column numbers follow the order of the SELECT above, so both must change together.
        struct {
            qint32 idTraslado, idUsuarioCamillero, idEstado;
            std::optional<qint32> idTipoTraslado;
            DateTime fechaHora, fechaCreacion, fechaModificacion;
        } row{qint32(open.integer(0)), qint32(open.integer(1)), qint32(open.integer(2)),
              open.isNull(3) ? std::nullopt : std::optional<qint32>(qint32(open.integer(3))),
              DateTime(open.integer(4), DateTime::Kind::Unspecified), DateTime(open.integer(5), DateTime::Kind::Unspecified),
              DateTime(open.integer(6), DateTime::Kind::Unspecified)};
        const auto *t = &row;
        const std::string id = std::to_string(t->idTraslado);
        // A transfer held by a user who is not a bearer counts as unassigned. Its key has only the
        // transfer's id, so one acknowledgement covers it for as long as it stays so.
        if (!bearers.count(t->idUsuarioCamillero)) {
            add({{"clave", "asignar-" + id}, {"tipo", "sinAsignar"}, {"idTraslado", t->idTraslado},
                 {"idUsuario", t->idUsuarioCamillero}, {"motivo", "Sin asignar"}, {"desde", iso(t->fechaCreacion.ticks())}});
            continue;
        }
        if (codes::isNotStartedState(t->idEstado)) {
            const QString type = t->idTipoTraslado && typeNames.count(*t->idTipoTraslado) ? typeNames[*t->idTipoTraslado]
                                                                                         : QStringLiteral("NORMAL");
            if (!allowance.count(type))
                allowance[type] = startAllowance(h, type) * DateTime::TicksPerSecond;
            // A transfer due at 10:00 with 1800 seconds allowed is listed once 10:30 has passed.
            // One with no type, or an unknown one, is treated as NORMAL.
            const qint64 limit = t->fechaHora.ticks() + allowance[type];
            // The key includes the bearer and the due time, so a reassigned or rescheduled
            // transfer can call for attention again after an acknowledgement.
            if (now.ticks() > limit)
                add({{"clave", "inicio-" + id + "-" + std::to_string(t->idUsuarioCamillero) + "-" + std::to_string(t->fechaHora.ticks())},
                     {"tipo", "sinComenzar"}, {"idTraslado", t->idTraslado}, {"idUsuario", t->idUsuarioCamillero},
                     {"motivo", type.toStdString() + " sin comenzar"}, {"desde", iso(t->fechaHora.ticks())}});
            continue;
        }
        if (!isWalking(t->idEstado) || silentChecked[t->idUsuarioCamillero])
            continue;
        silentChecked[t->idUsuarioCamillero] = true;
        // The last write the service heard from them, or failing that (a restart) the last it kept.
        qint64 lastWrite = db.scalar("SELECT MAX(fechaHora) FROM TrasladosHistorial WHERE idUsuario = ?1 AND porConsola = 0",
                                     {qint64(t->idUsuarioCamillero)}, t->fechaModificacion.ticks());
        if (!heard)
            heard = contacts.all(db, now);
        // The later of the two times counts, so a write that left no history row still breaks the
        // silence.
        if (const auto seen = heard->find(t->idUsuarioCamillero); seen != heard->end() && seen->second.lastWrite)
            lastWrite = std::max(lastWrite, seen->second.lastWrite->ticks());
        // The last write is part of the key: an acknowledged silence stays hidden until the bearer
        // writes again, and a new silence after that is a new item.
        if (now.ticks() - lastWrite > silence)
            add({{"clave", "silencio-" + std::to_string(t->idUsuarioCamillero) + "-" + std::to_string(lastWrite)},
                 {"tipo", "silencio"}, {"idTraslado", t->idTraslado}, {"idUsuario", t->idUsuarioCamillero},
                 {"motivo", "Sin noticias del camillero"}, {"desde", iso(lastWrite)}});
    }
    return out;
}

// Acknowledging the same key twice leaves one row, with the latest user and time.
void acknowledge(Hospital &h, const std::string &clave, qint32 byUser)
{
    Database &db = h.database();
    db.transaction([&] {
        db.exec("DELETE FROM AtencionesReconocidas WHERE clave = ?1", {QString::fromStdString(clave)});
        db.exec("INSERT INTO AtencionesReconocidas (clave, idUsuario, fechaHora) VALUES (?1, ?2, ?3)",
                {QString::fromStdString(clave), qint64(byUser), h.clock().now().ticks()});
    });
}

} // namespace service::console
