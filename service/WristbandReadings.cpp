#include "WristbandReadings.h"

#include "records/Codes.h"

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
    return kind == codes::ObservacionLecturaManual && text.trimmed().endsWith(QString(codes::MarcaPulseraTipeada).trimmed());
}

bool isSkipNote(qint32 kind)
{
    return kind == codes::ObservacionPacienteNoLeido || kind == codes::ObservacionRetornoNoLeido;
}

void noteState(Database &db, qint64 historyId, const Traslado *before, const Traslado &after, qint64 at)
{
    if (!isWristbandState(after.idEstado) || (before && before->idEstado == codes::EstadoPausado))
        return;
    // The row the transfer's history holds just before this write.
    Statement s = db.prepare("SELECT o.idTipoObservacion, o.observacion FROM TrasladosHistorial h JOIN TrasladosObservaciones o "
                             "ON o.idTrasladoObservacion = h.idObservacion WHERE h.id = (SELECT MAX(p.id) FROM TrasladosHistorial p "
                             "WHERE p.idTraslado = ?1 AND p.id < ?2)");
    s.bindAll({qint64(after.idTraslado), historyId});
    const bool typed = s.step() && isTypedWristbandNote(qint32(s.integer(0)), s.text(1));
    db.exec("INSERT INTO LecturasPulsera (idHistorial, idTraslado, idUsuario, fechaHora, idEstado, forma) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            {historyId, qint64(after.idTraslado), qint64(after.idUsuarioCamillero), at, qint64(after.idEstado),
             qint64(typed ? Forma::Tipeada : Forma::Escaneada)});
}

void noteSkip(Database &db, qint64 historyId, const TrasladoObservacion &note)
{
    if (!isSkipNote(note.idTipoObservacion))
        return;
    // The skip follows the state it confirmed: the transfer's last state before the note.
    const qint64 last = db.scalar("SELECT MAX(id) FROM TrasladosHistorial WHERE idTraslado = ?1 AND id < ?2 AND idEstado IS NOT NULL",
                                  {qint64(note.idTraslado), historyId}, -1);
    if (last >= 0)
        db.exec("UPDATE LecturasPulsera SET forma = ?3 WHERE idHistorial = ?1 AND idUsuario = ?2",
                {last, qint64(note.idUsuario), qint64(Forma::Salteada)});
}

std::map<qint32, Counts> countsBetween(Database &db, qint64 from, qint64 to)
{
    std::map<qint32, Counts> out;
    Statement s = db.prepare("SELECT idUsuario, forma, COUNT(*) FROM LecturasPulsera WHERE fechaHora >= ?1 AND fechaHora < ?2 "
                             "GROUP BY idUsuario, forma");
    s.bindAll({from, to});
    while (s.step()) {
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
