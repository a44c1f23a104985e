/*
 * Keeps one row per wristband reading and, beside it, running counts per bearer and day. A state
 * write adds a reading as scanned or typed and raises its count; a skip note arriving later turns
 * that same reading into a skipped one and moves the count across. The two tables must change
 * together, since one query totals the readings and the other only looks up the day's counts.
 */
#include "WristbandReadings.h"

#include "records/Codes.h"
#include "records/DateTime.h"

namespace service::wristband {

using namespace records;

bool isWristbandState(qint32 code)
{
    using namespace codes;
    return code == EstadoPacienteConfirmado || code == EstadoPacienteEntroDestino || code == EstadoPacienteSalioDestino
           || code == EstadoPacienteRetorno || code == EstadoPacienteFinal;
}

bool isTypedWristbandNote(qint32 kind, const QString &text)
{
    return kind == codes::ObservacionLecturaManual && text.trimmed().endsWith(codes::MarcaPulseraTipeada);
}

bool isSkipNote(qint32 kind)
{
    return kind == codes::ObservacionPacienteNoLeido || kind == codes::ObservacionRetornoNoLeido;
}

namespace {

// The day's counts the board polls for: one row per bearer and day, moved with each reading.
void count(Database &db, qint64 at, qint64 bearer, Forma forma, int delta)
{
    // Rounds down to a whole day: with T ticks in a day, 3T + 5 becomes 3T. countsOfDay finds rows
    // by equality, so the day start it is given must be such a multiple.
    const qint64 day = at - at % DateTime::TicksPerDay;
    // Puts the delta in the column of the given form and 0 in the other two, so the insert and the
    // adding update share the same values.
    const auto part = [&](Forma f) { return qint64(f == forma ? delta : 0); };
    db.exec("INSERT INTO PulserasDelDia (dia, idUsuario, escaneadas, tipeadas, salteadas) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (dia, idUsuario) DO UPDATE SET escaneadas = PulserasDelDia.escaneadas + excluded.escaneadas, "
            "tipeadas = PulserasDelDia.tipeadas + excluded.tipeadas, salteadas = PulserasDelDia.salteadas + excluded.salteadas",
            {day, bearer, part(Forma::Escaneada), part(Forma::Tipeada), part(Forma::Salteada)});
}

} // namespace

void noteState(Database &db, qint64 historyId, const Traslado *before, const Traslado &after, qint64 at)
{
    // The state restored after a pause was already read when first written; counting it again
    // would double the reading. Without a `before` there is no pause to resume from.
    if (!isWristbandState(after.idEstado) || (before && before->idEstado == codes::EstadoPausado))
        return;
    // The row the transfer's history holds just before this write.
    Statement s = db.prepare("SELECT o.idTipoObservacion, o.observacion FROM TrasladosHistorial h JOIN TrasladosObservaciones o "
                             "ON o.idTrasladoObservacion = h.idObservacion WHERE h.id = (SELECT MAX(p.id) FROM TrasladosHistorial p "
                             "WHERE p.idTraslado = ?1 AND p.id < ?2)");
    // Only the row directly before this one decides. If it holds no observation, the join finds
    // nothing and the reading counts as scanned, even when a typed note stands further back.
    s.bindAll({qint64(after.idTraslado), historyId});
    const Forma forma = s.step() && isTypedWristbandNote(qint32(s.integer(0)), s.text(1)) ? Forma::Tipeada : Forma::Escaneada;
    db.exec("INSERT INTO LecturasPulsera (idHistorial, idTraslado, idUsuario, fechaHora, idEstado, forma) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            {historyId, qint64(after.idTraslado), qint64(after.idUsuarioCamillero), at, qint64(after.idEstado), qint64(forma)});
    // Uses the same time as the row above, so the reading and its count fall on the same day.
    count(db, at, after.idUsuarioCamillero, forma, 1);
}

void noteSkip(Database &db, qint64 historyId, const TrasladoObservacion &note)
{
    if (!isSkipNote(note.idTipoObservacion))
        return;
    // The skip follows the state it confirmed: the transfer's last state before the note.
    const qint64 last = db.scalar("SELECT MAX(id) FROM TrasladosHistorial WHERE idTraslado = ?1 AND id < ?2 AND idEstado IS NOT NULL",
                                  {qint64(note.idTraslado), historyId}, -1);
    if (last < 0)
        return;
    // Finds nothing when the last state was no wristband step, as noteState keeps no row for it,
    // or when another bearer made the reading. The note then changes no count.
    Statement reading = db.prepare("SELECT forma, fechaHora FROM LecturasPulsera WHERE idHistorial = ?1 AND idUsuario = ?2");
    reading.bindAll({last, qint64(note.idUsuario)});
    // A reading already skipped is left alone, so a second skip note for the same state does not
    // move the count twice.
    if (!reading.step() || Forma(reading.integer(0)) == Forma::Salteada)
        return;
    const Forma was = Forma(reading.integer(0));
    // The reading's own time, not the note's: a skip that arrives after midnight still corrects
    // the day the reading was counted in.
    const qint64 at = reading.integer(1);
    db.exec("UPDATE LecturasPulsera SET forma = ?2 WHERE idHistorial = ?1", {last, qint64(Forma::Salteada)});
    // Counts of 5 scanned, 1 typed, 0 skipped become 4, 1, 1 when a scanned reading is skipped;
    // the total stays 6.
    count(db, at, note.idUsuario, was, -1);
    count(db, at, note.idUsuario, Forma::Salteada, 1);
}

std::map<qint32, Counts> countsOfDay(Database &db, qint64 dayStart)
{
    std::map<qint32, Counts> out;
    Statement s = db.prepare("SELECT idUsuario, escaneadas, tipeadas, salteadas FROM PulserasDelDia WHERE dia = ?1");
    s.bind(1, dayStart);
    // A bearer without a row that day is absent from the map, not present with zeros.
    while (s.step())
        out[qint32(s.integer(0))] = {int(s.integer(1)), int(s.integer(2)), int(s.integer(3))};
    return out;
}

std::map<qint32, Counts> countsBetween(Database &db, qint64 from, qint64 to)
{
    std::map<qint32, Counts> out;
    Statement s = db.prepare("SELECT idUsuario, forma, COUNT(*) FROM LecturasPulsera WHERE fechaHora >= ?1 AND fechaHora < ?2 "
                             "GROUP BY idUsuario, forma");
    s.bindAll({from, to});
    while (s.step()) {
        // Each row is one bearer and one form. The first row for a bearer creates an entry of
        // zeros, so forms without readings stay 0.
        Counts &c = out[qint32(s.integer(0))];
        const int n = int(s.integer(2));
        switch (Forma(s.integer(1))) {
        case Forma::Escaneada:
            c.escaneadas += n;
            break;
        case Forma::Tipeada:
            c.tipeadas += n;
            break;
        case Forma::Salteada:
            c.salteadas += n;
            break;
        }
    }
    return out;
}

} // namespace service::wristband
