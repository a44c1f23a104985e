#pragma once

// The figures of one day for the console's "Informes" page: what was asked for, started,
// finished and cancelled per hour; how long transfers took; pauses and cancellations by reason;
// how wristbands were read; and transfers per bearer per hour on shift. `compute` works on facts
// read from the hospital (DayReportFacts.cpp) and nothing else, so it is tested as tables of
// facts. Times are the service's: when each write reached it.

#include "WristbandReadings.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace service {
class Hospital;
}

namespace service::report {

// What published best practice for patient transport sets per bearer and hour on shift.
constexpr double TransfersPerHourReference = 3.0;

struct StateRow {
    qint64 at = 0;
    qint32 idEstado = 0;
    qint32 idUsuarioCamillero = 0; // the bearer holding the transfer after the row
    qint32 by = 0;                 // who wrote it
    bool porConsola = false;
};

struct Note {
    qint64 at = 0;
    qint32 kind = 0;
    QString text;
};

struct TransferFacts {
    qint32 idTraslado = 0;
    QString tipo; // the transfer type's name
    qint64 creado = 0;
    std::vector<StateRow> estados; // in the order the service received them
    std::vector<Note> notas;       // its cancellation and pause notes, as received
};

// A bearer's login or logout; the last of each bearer's before the day tells whether they were
// on shift when it began.
struct ShiftMark {
    qint32 idUsuario = 0;
    qint64 at = 0;
    bool login = false;
};

struct Facts {
    qint64 dayStart = 0; // local midnight, ticks
    qint64 now = 0;      // hours on shift count up to here when the day is today
    std::vector<TransferFacts> traslados;
    std::map<qint32, QString> camilleros; // every bearer's name, "Nombre Apellido"
    std::vector<ShiftMark> turnos;        // in time order
    std::map<qint32, wristband::Counts> pulseras;
};

struct Hour {
    int solicitados = 0, comenzados = 0, finalizados = 0, canceladosCamillero = 0, canceladosConsola = 0;
    double horasEnTurno = 0; // bearer-hours on shift within the hour
    bool operator==(const Hour &) const = default;
};

struct Stat {
    int n = 0;
    double mediana = 0, p90 = 0; // seconds
    bool operator==(const Stat &) const = default;
};

enum Measure { AsignacionComienzo, ComienzoRetiro, RetiroDestino, ComienzoFin, MeasureCount };
using Stats = std::array<Stat, MeasureCount>;

struct Group {
    QString nombre;
    qint32 idUsuario = 0; // for a bearer's row
    Stats medidas;
};

struct Reasons {
    int a = 0, b = 0; // by bearer and by console; delays and postponements
    bool operator==(const Reasons &) const = default;
};

struct BearerDay {
    qint32 idUsuario = 0;
    QString nombre;
    wristband::Counts pulseras;
    int finalizados = 0;
    double horasEnTurno = 0;
};

struct Figures {
    qint64 dayStart = 0;
    std::array<Hour, 24> horas{};
    Stats total{};
    std::vector<Group> porTipo;      // by name
    std::vector<Group> porCamillero; // by name
    std::map<QString, Reasons> cancelaciones; // reason -> bearer, console
    std::map<QString, Reasons> pausas;        // reason -> delays, postponements
    std::vector<BearerDay> camilleros;        // bearers with anything that day, by name
};

// The median and the 90th percentile, interpolated between the closest ranks.
Stat statOf(std::vector<double> seconds);

Figures compute(const Facts &facts);

// The facts of the day starting at `dayStart` (local midnight), read from the hospital.
Facts readFacts(Hospital &hospital, qint64 dayStart);

} // namespace service::report
