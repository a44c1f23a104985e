#pragma once

// The shared vocabulary of transfer states, observation kinds, reason classes, patient kinds and
// bearer events, so every screen sets and tests the same values.

#include <QLatin1StringView>
#include <QtGlobal>

namespace records::codes {

// Traslado.idEstado and TrasladoPausa.idEstado.
constexpr qint32 EstadoAsignado = 0;          // not started (console)
constexpr qint32 EstadoPendiente = 1;         // not started (console)
constexpr qint32 EstadoIniciado = 2;
constexpr qint32 EstadoOrigenConfirmado = 3;
constexpr qint32 EstadoPacienteConfirmado = 4; // wristband read at the origin
constexpr qint32 EstadoEnCamino = 5;           // patient picked up
constexpr qint32 EstadoDestinoConfirmado = 6;  // idSitioActual holds that destination
constexpr qint32 EstadoRetornoConfirmado = 7;  // back at the origin after a round trip
constexpr qint32 EstadoFinalizado = 8;
constexpr qint32 EstadoServidor9 = 9;          // server only; on neither list
constexpr qint32 EstadoCancelado = 10;
constexpr qint32 EstadoServidor11 = 11;        // server only; a completed kind
constexpr qint32 EstadoPacienteRetorno = 12;   // wristband read for the way back
constexpr qint32 EstadoServidor13 = 13;        // server only; on neither list
constexpr qint32 EstadoPacienteEntroDestino = 14;
constexpr qint32 EstadoPacienteSalioDestino = 15;
constexpr qint32 EstadoPacienteFinal = 16;     // wristband read at the end
constexpr qint32 EstadoPausado = 17;           // postponed or delayed

// Below this a transfer is still to start (board cards).
constexpr bool isNotStartedState(qint32 code) { return code <= EstadoPendiente; }
// The active list keeps every code but 8, 9, 10, 11 and 13.
constexpr bool isActiveState(qint32 code)
{
    return code != EstadoFinalizado && code != EstadoServidor9 && code != EstadoCancelado
           && code != EstadoServidor11 && code != EstadoServidor13;
}
constexpr bool isCompletedState(qint32 code)
{
    return code == EstadoFinalizado || code == EstadoCancelado || code == EstadoServidor11;
}

// TrasladoObservacion.idTipoObservacion.
constexpr qint32 ObservacionOrigenNoLeido = 1;
constexpr qint32 ObservacionDestinoNoLeido = 2;
constexpr qint32 ObservacionPacienteNoLeido = 3;      // at the origin
constexpr qint32 ObservacionMedioNoLeido = 4;
constexpr qint32 ObservacionAccesorioNoLeido = 5;
constexpr qint32 ObservacionRetornoNoLeido = 6;       // also every other patient reading skipped
constexpr qint32 ObservacionCancelacion = 13;
constexpr qint32 ObservacionPostergacion = 15;
constexpr qint32 ObservacionReanudacion = 16;
constexpr qint32 ObservacionDemora = 17;
constexpr qint32 ObservacionLecturaManual = 18;
// Ends the kind-18 text of a wristband typed by hand, so a day's wristband readings can be told
// apart: typed (this mark), scanned (no observation) and skipped (kinds 3 and 6).
constexpr QLatin1StringView MarcaPulseraTipeada(" tipeado");

constexpr QLatin1StringView TextoReanudado("TRASLADO REANUDADO");

// Motivo.clase.
constexpr QLatin1StringView ClasePostergar("P");
constexpr QLatin1StringView ClaseCancelar("C");
constexpr QLatin1StringView ClaseDemorar("D");
constexpr QLatin1StringView ClaseNoLectura("L");

// Paciente.tipoPaciente.
constexpr QLatin1StringView PacientePersona("P");
constexpr QLatin1StringView PacienteAnonimo("A");
constexpr QLatin1StringView PacienteObjeto("O");

// UsuarioCamilleroObservacion.evento.
constexpr QLatin1StringView EventoLogin("LOGIN");
constexpr QLatin1StringView EventoLogout("LOGOUT");
constexpr QLatin1StringView EventoDisponible("DISPONIBLE");
constexpr QLatin1StringView EventoOcupado("OCUPADO");
constexpr QLatin1StringView EventoComenzado("COMENZADO");
constexpr QLatin1StringView EventoPostergado("POSTERGADO");
constexpr QLatin1StringView EventoReanudado("REANUDADO");
constexpr QLatin1StringView EventoCancelado("CANCELADO");
constexpr QLatin1StringView EventoDemorado("DEMORADO");
constexpr QLatin1StringView EventoFinalizado("FINALIZADO");

} // namespace records::codes
