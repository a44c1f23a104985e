#pragma once

// A hospital's day planned ahead, from a seed: 55 bearers on three shifts (7-15, 15-23, 23-7) and 550 transfers over
// 24 hours, with the types, round trips, wristband readings (scanned, typed, skipped), delays,
// postponements, reassignments and cancellations in the shares a general hospital sees, and
// three made late on purpose for the console's "Requieren atención": an urgent transfer and a
// scheduled one never started, and a bearer who goes silent in the middle of a walk. Times are
// whole seconds from the day's midnight; the day before is negative.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

using Seconds = std::int64_t;
constexpr Seconds Minute = 60, Hour = 3600, Day = 86400;
// When the simulated day is looked at: the late ones are late, everything else is done.
constexpr Seconds EndOfPlay = 23 * Hour + 59 * Minute;

struct Shift {
    Seconds login = 0;
    std::optional<Seconds> logout; // none: still on shift when the play ends
};

struct BearerPlan {
    std::string usuario, password, nombre, apellido;
    std::vector<Shift> turnos;
    std::string fullName() const { return nombre + " " + apellido; }
};

enum class Forma { Escaneada, Tipeada, Salteada };

// One request of the day, in the order the plan plays it.
struct Write {
    enum Kind {
        Crear,      // the console creates the transfer, assigned to `bearer`
        Reasignar,  // the console gives it to `bearer`
        Cancelar,   // the console cancels it, reason `text`
        Leer,       // the bearer's phone loads its transfers
        Estado,     // state `code` (and `site` for a destination)
        Nota,       // an observation of kind `code`, text `text`
        Evento,     // a bearer event `text`, observation `detail`
        Pausa,      // the pause record holding state `code`
        LeerPausa,  // the phone reads the pause back before resuming
        Ingresar,   // the bearer logs in on the phone: a device token, on shift, the event LOGIN
        Salir,      // the bearer logs out: the event LOGOUT, off shift, the token ended
    } kind;
    Seconds at = 0;
    int transfer = -1; // index into DayPlan::traslados; -1 for none
    int bearer = -1;   // index into DayPlan::camilleros
    int code = 0;
    int site = 0;
    std::string text, detail;

    Write(Kind k, Seconds when, int ti, int who, int c = 0, int s = 0, std::string t = {}, std::string d = {})
        : kind(k), at(when), transfer(ti), bearer(who), code(c), site(s), text(std::move(t)), detail(std::move(d))
    {
    }
};

// What the plan meant a transfer to go through, for the figures it must show.
struct Marks {
    Seconds asignado = 0; // handed to the bearer who starts it
    std::optional<Seconds> comienzo, retiro, destino, fin, canceladoCamillero, canceladoConsola;
    int camillero = -1; // who started it (or, when never started, who held it)
    std::string motivoCancelacion;
    std::vector<std::string> demoras, postergaciones; // their reasons
    int escaneadas = 0, tipeadas = 0, salteadas = 0;
};

struct TransferPlan {
    int tipo = 0; // idTipoTraslado
    std::string tipoNombre;
    int origen = 0;
    std::vector<int> destinos;
    bool idaYVuelta = false, urgente = false;
    int medio = 0;
    int paciente = -1; // index into DayPlan::pacientes; -1: anonymous
    Seconds creado = 0, programado = 0;
    int camillero = 0; // assigned at creation
    Marks marks;
};

struct PatientPlan {
    std::string numeroAdmision, documento, nombre, apellido, sexo, nacimiento;
};

struct DayPlan {
    std::vector<BearerPlan> camilleros;
    std::vector<PatientPlan> pacientes;
    std::vector<TransferPlan> traslados;
    std::vector<Write> writes; // in the order played, times never going back
    // The transfers made late on purpose and the bearer who goes silent.
    int urgenteSinComenzar = -1, programadoSinComenzar = -1, silencioso = -1, trasladoSilencioso = -1;
};

DayPlan makePlan(unsigned seed);

// The reasons of the demo hospital, by class.
extern const std::vector<std::string> MotivosPostergar, MotivosCancelar, MotivosDemorar, MotivosNoLectura;

} // namespace simulator
