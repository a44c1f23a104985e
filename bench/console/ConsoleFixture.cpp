/*
 * Resets a hospital database to no bearers, transfers or messages, and can then fill it with a
 * repeatable busy day. fillBusyDay calls emptyDay first and then writes everything in a second
 * transaction: bearers, then transfers with their patients and details, then messages. The varied
 * fields come from remainders of the loop counters, so the same count gives the same mix, while
 * the dates follow the hospital's clock.
 */
#include "ConsoleFixture.h"

#include "service/Hospital.h"

#include "records/Codes.h"

namespace consolebench {

using namespace records;

void emptyDay(service::Hospital &h)
{
    service::Database &db = h.database();
    db.transaction([&] {
        for (const char *table : {"Traslados", "TrasladosDestinos", "TrasladosAccesoriosCuidados", "TrasladosObservaciones",
                                  "TrasladosPausados", "Mensajes", "UsuariosCamillerosObservaciones"})
            db.exec(std::string("DELETE FROM ") + table);
        // Type 2 is what fillBusyDay gives its bearers, so a refill can use ids 101 to 150 again
        // while users of other types stay.
        db.exec("DELETE FROM UsuariosCamilleros WHERE idTipoUsuario = 2");
    });
}

void fillBusyDay(service::Hospital &h, int transfers)
{
    emptyDay(h);
    service::Database &db = h.database();
    const DateTime now = h.clock().now();
    const DateTime dayStart = DateTime::fromParts(now.date().year(), now.date().month(), now.date().day(), 0, 0, 0);
    const qint64 sites = db.scalar("SELECT COUNT(*) FROM Sitios");
    db.transaction([&] {
        for (int b = 1; b <= Bearers; ++b) {
            UsuarioCamillero u;
            u.idUsuario = 100 + b;
            u.usuario = QStringLiteral("camillero%1").arg(b);
            u.nombre = QStringLiteral("Nombre%1").arg(b);
            u.apellido = QStringLiteral("Apellido%1").arg(b);
            u.tipoUsuario = QStringLiteral("CAMILLERO");
            u.idTipoUsuario = 2;
            // Every fourth bearer is inactive: 12 of the 50, from id 104 to 148.
            u.activo = b % 4 != 0;
            u.turnoActivo = true;
            u.fechaModificacion = h.clock().next();
            service::saveRecord(db, u);
        }
        for (int i = 0; i < transfers; ++i) {
            Paciente p;
            p.numeroAdmision = QStringLiteral("BENCH-%1").arg(i, 4, 10, QLatin1Char('0'));
            p.nombre = QStringLiteral("Paciente %1").arg(i);
            p.apellido = QStringLiteral("Apellido %1").arg(i);
            p.tipoPaciente = QStringLiteral("P");
            p.modificado = h.clock().next();
            service::saveRecord(db, p);

            Traslado t;
            t.idUsuarioCamillero = 101 + i % Bearers;
            t.idUsuarioConsola = 4;
            t.numeroAdmision = p.numeroAdmision;
            // The site count must not be zero here, and site ids are taken to run from 1 without
            // gaps.
            t.idSitioOrigen = 1 + i % qint32(sites);
            t.idTipoTraslado = 1 + i % 6;
            t.idMedioTransporte = 1 + i % 6;
            t.idaYVuelta = i % 7 == 0;
            t.observacion = i % 9 == 0 ? QStringLiteral("(*) Urgente %1").arg(i) : QStringLiteral("Observación %1").arg(i);
            // Spreads the transfers over the 1440 minutes of today: with 500, number 1 falls at
            // 00:02 and number 499 at 23:57. qint64 keeps the product from overflowing for large
            // counts.
            t.fechaHora = dayStart.addSeconds(60.0 * (qint64(i) * 1440 / transfers));
            // A day's mix: most done, some walking, some waiting, a few paused or cancelled.
            static const qint32 states[] = {8, 8, 8, 0, 0, 2, 5, 6, 17, 10};
            t.idEstado = states[i % 10];
            // The returned record replaces t because the destinations, accessories and note below
            // take idTraslado from it.
            t = h.saveTraslado(t);
            h.setDestinos(t.idTraslado, {qint32(1 + (i + 3) % sites), qint32(1 + (i + 5) % sites)});
            h.setAccesorios(t.idTraslado, {1 + i % 6});
            TrasladoObservacion o;
            o.idTraslado = t.idTraslado;
            o.idUsuario = t.idUsuarioCamillero;
            o.idTipoObservacion = i % 2 ? codes::ObservacionOrigenNoLeido : codes::ObservacionLecturaManual;
            o.observacion = QStringLiteral("Nota %1").arg(i);
            o.fechaHora = o.fechaCreacion = t.fechaHora;
            h.addObservacion(o);
        }
        for (int b = 1; b <= Bearers; ++b) {
            for (int m = 0; m < 4; ++m) {
                Mensaje msg;
                // Even m goes from user 16 to the bearer and odd m goes back, so the two read
                // messages (m 0 and 1) cover both directions, as do the two unread ones.
                msg.idUsuarioOrigen = m % 2 ? 100 + b : 16;
                msg.idUsuarioDestino = m % 2 ? 16 : 100 + b;
                msg.mensaje = QStringLiteral("Mensaje %1 de %2").arg(m).arg(b);
                msg.tipo = m % 2 ? QStringLiteral("U") : QStringLiteral("C");
                msg.leido = m < 2;
                msg.fechaHora = h.clock().next();
                h.addMensaje(msg);
            }
        }
    });
}

} // namespace consolebench
