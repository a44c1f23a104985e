// The facts of one day, read from the hospital for the report: the transfers asked for or
// touched that day with their whole history, the bearers' logins and logouts, and the
// wristband readings.
#include "DayReport.h"

#include "Hospital.h"
#include "RecordTable.h"

#include "records/Codes.h"

namespace service::report {

using namespace records;

namespace {

// The transfers of the day: each found through the history's or the creations' time index.
const char *const DayTransfers = "SELECT idTraslado FROM TrasladosHistorial WHERE fechaHora >= ?1 AND fechaHora < ?2 "
                                 "UNION SELECT idTraslado FROM Traslados WHERE fechaCreacion >= ?1 AND fechaCreacion < ?2";

// Works in two passes: the first lists the transfers, the second attaches their rows. The day
// limits only which transfers are chosen, not their history, so a start from the day before is
// still read.
void readTransfers(Database &db, const SqlParams &day, Facts &f)
{
    std::map<qint32, size_t> index;
    Statement t = db.prepare(std::string("SELECT t.idTraslado, t.fechaCreacion, tt.nombre FROM Traslados t LEFT JOIN TrasladosTipos tt "
                                         "ON tt.id = t.idTipoTraslado WHERE t.idTraslado IN (") + DayTransfers + ") ORDER BY t.idTraslado");
    t.bindAll(day);
    while (t.step()) {
        // Positions are kept rather than pointers, because the vector may move its elements as it
        // grows.
        index[qint32(t.integer(0))] = f.traslados.size();
        // A transfer without a matching type gets an empty name, which compute shows as "SIN
        // TIPO".
        f.traslados.push_back({qint32(t.integer(0)), t.isNull(2) ? QString() : t.text(2), t.integer(1), {}, {}});
    }
    Statement h = db.prepare(std::string("SELECT h.idTraslado, h.fechaHora, h.idEstado, h.idUsuarioCamillero, h.idUsuario, h.porConsola, "
                                         "o.idTipoObservacion, o.observacion FROM TrasladosHistorial h LEFT JOIN TrasladosObservaciones o "
                                         "ON o.idTrasladoObservacion = h.idObservacion WHERE h.idTraslado IN (")
                             + DayTransfers + ") ORDER BY h.idTraslado, h.id");
    // Ordering by h.id gives the sequence of rows that roadOf depends on for its first-of-each
    // rule.
    h.bindAll(day);
    while (h.step()) {
        const auto found = index.find(qint32(h.integer(0)));
        if (found == index.end())
            continue;
        TransferFacts &transfer = f.traslados[found->second];
        // A row with a state becomes a StateRow and its note is not looked at; a row without one
        // matters only if its note is of one of the three kinds the report counts.
        if (!h.isNull(2)) {
            transfer.estados.push_back({h.integer(1), qint32(h.integer(2)), qint32(h.integer(3)), qint32(h.integer(4)), h.integer(5) != 0});
        } else if (!h.isNull(6)) {
            const auto kind = qint32(h.integer(6));
            if (kind == codes::ObservacionCancelacion || kind == codes::ObservacionDemora || kind == codes::ObservacionPostergacion)
                transfer.notas.push_back({h.integer(1), kind, h.isNull(7) ? QString() : h.text(7)});
        }
    }
}

// Each bearer's last login or logout before the day (were they on shift at midnight?) and those
// of the day, by the phone's time.
void readShifts(Database &db, qint64 dayStart, Facts &f)
{
    for (const auto &[bearer, name] : f.camilleros) {
        Statement last = db.prepare("SELECT fechaHora, evento FROM UsuariosCamillerosObservaciones WHERE idUsuario = ?1 AND fechaHora < ?2 "
                                    "AND evento IN ('LOGIN', 'LOGOUT') ORDER BY fechaHora DESC, id DESC LIMIT 1");
        last.bindAll({qint64(bearer), dayStart});
        // The mark keeps its real time from before the day; addShifts does the clipping to
        // midnight.
        if (last.step())
            f.turnos.push_back({bearer, last.integer(0), last.text(1) == codes::EventoLogin});
        Statement day = db.prepare("SELECT fechaHora, evento FROM UsuariosCamillerosObservaciones WHERE idUsuario = ?1 AND fechaHora >= ?2 "
                                   "AND fechaHora < ?3 AND evento IN ('LOGIN', 'LOGOUT') ORDER BY fechaHora, id");
        day.bindAll({qint64(bearer), dayStart, dayStart + DateTime::TicksPerDay});
        while (day.step())
            f.turnos.push_back({bearer, day.integer(0), day.text(1) == codes::EventoLogin});
    }
    // The marks were gathered bearer by bearer. A stable sort keeps the id order of marks with
    // equal times, so a logout and login at the same instant are not swapped.
    std::stable_sort(f.turnos.begin(), f.turnos.end(), [](const ShiftMark &a, const ShiftMark &b) { return a.at < b.at; });
}

} // namespace

Facts readFacts(Hospital &hospital, qint64 dayStart)
{
    Database &db = hospital.database();
    // Held for the whole function, so all the reads run on one connection.
    auto guard = db.lock();
    Facts f;
    f.dayStart = dayStart;
    f.now = hospital.clock().now().ticks();
    // Has to be filled before readShifts, which loops over these bearers. Trimming removes the
    // stray space when either name is missing.
    for (const auto &u : selectRecords<UsuarioCamillero>(db, "WHERE r.idTipoUsuario = 2"))
        f.camilleros[u->idUsuario] = (u->nombre.value_or(QString()) + u' ' + u->apellido.value_or(QString())).trimmed();
    // The day is half open: its first midnight is included, the next one is not.
    const SqlParams day{dayStart, dayStart + DateTime::TicksPerDay};
    readTransfers(db, day, f);
    readShifts(db, dayStart, f);
    f.pulseras = wristband::countsBetween(db, dayStart, dayStart + DateTime::TicksPerDay);
    return f;
}

} // namespace service::report
