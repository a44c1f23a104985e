/*
 * Defines the structs that JSON and comparison code handle generically. fields() pairs a JSON name
 * with a pointer to its member, so one loop over that list, as in sameRecord, serves any type
 * here; key, where present, points at the member that identifies a record. The reader leaves a
 * member at its default when its key is absent. It accepts null for Text, OptInt and OptDateTime
 * members and refuses it for qint32, bool and DateTime ones. A new member needs an entry in
 * fields() too, or such loops pass over it.
 */
#pragma once

// The records exchanged with the hospital service and kept in the cache files. Plain data: every
// field public, defaults from the type, the field names are the JSON keys.

#include "DateTime.h"
#include "Field.h"

#include <QtGlobal>

namespace records {

using OptInt = std::optional<qint32>;
using OptDateTime = std::optional<DateTime>;

struct AccesorioCuidado {
    // Stays 0 when the JSON omits it, since the reader does not report absent keys; missingKey is
    // the separate check for that.
    qint32 idAccesorioCuidado = 0;
    Text codigo;
    Text nombre;
    // Has the name and type of TipoAccesorioCuidado's key. It is a bare number: nothing in the
    // struct ties it to an existing record.
    qint32 idTipoAccesorioCuidado = 0;
    bool requiereVerificacion = false;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    // A member pointer, so generic code can read the key as record.*key without knowing its name.
    // The type follows the member: qint32 here, Text in Paciente.
    static constexpr auto key = &AccesorioCuidado::idAccesorioCuidado;
    // Entry order affects reading speed, not the result: Table::find first tries the entry after
    // the last match, then scans from the start. The names must stay distinct when case is
    // ignored, because the reader matches them that way.
    static constexpr auto fields()
    {
        using R = AccesorioCuidado;
        return std::tuple{field("idAccesorioCuidado", &R::idAccesorioCuidado), field("codigo", &R::codigo),
                          field("nombre", &R::nombre), field("idTipoAccesorioCuidado", &R::idTipoAccesorioCuidado),
                          field("requiereVerificacion", &R::requiereVerificacion),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct MedioTransporte {
    qint32 idMedioTransporte = 0;
    Text codigo;
    Text nombre;
    // A different JSON name from requiereVerificacion in AccesorioCuidado, so the two are not
    // interchangeable. The reader takes true or false here; 0, 1 or "true" fails with a message
    // such as "an integer for a bool".
    bool requiereValidacion = false;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    static constexpr auto key = &MedioTransporte::idMedioTransporte;
    static constexpr auto fields()
    {
        using R = MedioTransporte;
        return std::tuple{field("idMedioTransporte", &R::idMedioTransporte), field("codigo", &R::codigo),
                          field("nombre", &R::nombre), field("requiereValidacion", &R::requiereValidacion),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct Sitio {
    qint32 idSitio = 0;
    Text codigo;
    Text nombre;
    qint32 idTIpoSitio = 0;
    bool requiereValidacion = false;
    // The reader checks just the qint32 range, so a negative number would be stored as it is.
    qint32 cantidadPacientes = 0;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    static constexpr auto key = &Sitio::idSitio;
    static constexpr auto fields()
    {
        using R = Sitio;
        return std::tuple{field("idSitio", &R::idSitio), field("codigo", &R::codigo), field("nombre", &R::nombre),
                          field("idTIpoSitio", &R::idTIpoSitio), field("requiereValidacion", &R::requiereValidacion),
                          field("cantidadPacientes", &R::cantidadPacientes), field("fechaCreacion", &R::fechaCreacion),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

// An aggregate, like the other structs here, so a positional initialiser depends on the order of
// the members: moving clase up beside nombre would shift the values after it.
struct Motivo {
    qint32 idMotivo = 0;
    Text nombre;
    DateTime fechaCreacion;
    DateTime fechaModificacion;
    Text clase;

    static constexpr auto key = &Motivo::idMotivo;
    static constexpr auto fields()
    {
        using R = Motivo;
        return std::tuple{field("idMotivo", &R::idMotivo), field("nombre", &R::nombre),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion),
                          field("clase", &R::clase)};
    }
};

struct TipoAccesorioCuidado {
    qint32 idTipoAccesorioCuidado = 0;
    Text nombre;
    // Not optional: a null makes the whole parse fail, whereas an absent key leaves the
    // default-constructed value.
    DateTime fechaModificacion;

    static constexpr auto key = &TipoAccesorioCuidado::idTipoAccesorioCuidado;
    static constexpr auto fields()
    {
        using R = TipoAccesorioCuidado;
        return std::tuple{field("idTipoAccesorioCuidado", &R::idTipoAccesorioCuidado), field("nombre", &R::nombre),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct TipoSitio {
    // Matches Sitio::idTIpoSitio when case is ignored, but the C++ member names differ, so code
    // that uses both must spell each its own way.
    qint32 idTipoSitio = 0;
    Text nombre;
    DateTime fechaModificacion;

    static constexpr auto key = &TipoSitio::idTipoSitio;
    static constexpr auto fields()
    {
        using R = TipoSitio;
        return std::tuple{field("idTipoSitio", &R::idTipoSitio), field("nombre", &R::nombre),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

// UsuarioCamillero calls its number idTipoUsuario, not idTipoUsuarioCamillero, so the two cannot
// be paired by field name.
struct TipoUsuarioCamillero {
    qint32 idTipoUsuarioCamillero = 0;
    Text nombre;
    DateTime fechaModificacion;

    static constexpr auto key = &TipoUsuarioCamillero::idTipoUsuarioCamillero;
    static constexpr auto fields()
    {
        using R = TipoUsuarioCamillero;
        return std::tuple{field("idTipoUsuarioCamillero", &R::idTipoUsuarioCamillero), field("nombre", &R::nombre),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct TrasladoEstado {
    // The identifying member is idEstado, without the struct's name in it; generic code should go
    // through key and not build the name from the type. Traslado and TrasladoPausa have a qint32
    // member of the same name.
    qint32 idEstado = 0;
    Text nombre;
    DateTime fechaModificacion;

    static constexpr auto key = &TrasladoEstado::idEstado;
    static constexpr auto fields()
    {
        using R = TrasladoEstado;
        return std::tuple{field("idEstado", &R::idEstado), field("nombre", &R::nombre),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

// Has no date members, so code that works on any record cannot count on fechaModificacion being
// there.
struct TrasladoTipo {
    qint32 id = 0;
    Text nombre;
    // Plain text as far as the reader is concerned: any string is stored without a check of its
    // form, and null clears it.
    Text color;

    static constexpr auto key = &TrasladoTipo::id;
    static constexpr auto fields()
    {
        using R = TrasladoTipo;
        return std::tuple{field("id", &R::id), field("nombre", &R::nombre), field("color", &R::color)};
    }
};

struct UsuarioCamillero {
    qint32 idUsuario = 0;
    // Stored separately from idTipoUsuario below; nothing in the struct keeps the text and the
    // number in step.
    Text tipoUsuario;
    Text usuario;
    Text password;
    Text nombre;
    Text apellido;
    Text legajo;
    Text numeroContacto;
    Text pushNotificationID;
    bool activo = false;
    bool turnoActivo = false;
    qint32 idTipoUsuario = 0;
    // Optional here, unlike the fechaCreacion of the other records: null reads as empty, and
    // Writer puts an empty one out as null. fechaModificacion, between the two optional dates,
    // still refuses null.
    OptDateTime fechaCreacion;
    DateTime fechaModificacion;
    OptDateTime fechaUltimoLogin;

    static constexpr auto key = &UsuarioCamillero::idUsuario;
    // This list also serves the user nested in RegistroDispositivo: sameRecord follows the
    // reference and compares by these entries, so a change here alters that comparison too.
    static constexpr auto fields()
    {
        using R = UsuarioCamillero;
        return std::tuple{field("idUsuario", &R::idUsuario), field("tipoUsuario", &R::tipoUsuario),
                          field("usuario", &R::usuario), field("password", &R::password), field("nombre", &R::nombre),
                          field("apellido", &R::apellido), field("legajo", &R::legajo),
                          field("numeroContacto", &R::numeroContacto),
                          field("pushNotificationID", &R::pushNotificationID), field("activo", &R::activo),
                          field("turnoActivo", &R::turnoActivo), field("idTipoUsuario", &R::idTipoUsuario),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion),
                          field("fechaUltimoLogin", &R::fechaUltimoLogin)};
    }
};

struct Traslado {
    qint32 idTraslado = 0;
    DateTime fechaHora;
    qint32 idUsuarioConsola = 0;
    qint32 idUsuarioCamillero = 0;
    // Optional so that "none" differs from 0: an empty value is written as null and a 0 as 0. Code
    // reading it must test it before taking the number.
    OptInt idTipoTraslado;
    Text numeroAdmision;
    Text observacion;
    // A plain integer, so null is refused here, while idSitioActual and idMedioTransporte below
    // accept null and become empty.
    qint32 idSitioOrigen = 0;
    OptInt idSitioActual;
    OptInt idMedioTransporte;
    bool idaYVuelta = false;
    qint32 idEstado = 0;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    static constexpr auto key = &Traslado::idTraslado;
    // With these 14 entries, keys arriving in this order cost one comparison each. If
    // fechaModificacion came first, find would try entry 0 and then scan all 14, making 15
    // comparisons for the same result.
    static constexpr auto fields()
    {
        using R = Traslado;
        return std::tuple{field("idTraslado", &R::idTraslado), field("fechaHora", &R::fechaHora),
                          field("idUsuarioConsola", &R::idUsuarioConsola),
                          field("idUsuarioCamillero", &R::idUsuarioCamillero),
                          field("idTipoTraslado", &R::idTipoTraslado), field("numeroAdmision", &R::numeroAdmision),
                          field("observacion", &R::observacion), field("idSitioOrigen", &R::idSitioOrigen),
                          field("idSitioActual", &R::idSitioActual), field("idMedioTransporte", &R::idMedioTransporte),
                          field("idaYVuelta", &R::idaYVuelta), field("idEstado", &R::idEstado),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct Paciente {
    // This record is identified by text, and Text can be empty: a null or absent numeroAdmision
    // leaves the record without a usable key. Traslado has a Text member of the same name.
    Text numeroAdmision;
    OptDateTime fechaIngreso;
    OptDateTime fechaAlta;
    Text apellido;
    Text nombre;
    OptDateTime fechaNacimiento;
    Text idDocumentoTipo;
    Text documentoNumero;
    Text sexo;
    Text institucionPlanFacturacion;
    Text cama;
    Text habitacion;
    Text tipoPaciente;
    Text piso;
    Text funcionCama;
    Text motivoIngreso;
    // The one date here that refuses null. Its name is not fechaModificacion, so a JSON key of
    // that name matches no field of this struct and is ignored.
    DateTime modificado;
    qint32 PacienteXHis = 0;

    // Points at a Text member, so code using R::key must not assume an integer; comparing or
    // hashing keys has to work for both types.
    static constexpr auto key = &Paciente::numeroAdmision;
    static constexpr auto fields()
    {
        using R = Paciente;
        return std::tuple{field("numeroAdmision", &R::numeroAdmision), field("fechaIngreso", &R::fechaIngreso),
                          field("fechaAlta", &R::fechaAlta), field("apellido", &R::apellido), field("nombre", &R::nombre),
                          field("fechaNacimiento", &R::fechaNacimiento), field("idDocumentoTipo", &R::idDocumentoTipo),
                          field("documentoNumero", &R::documentoNumero), field("sexo", &R::sexo),
                          field("institucionPlanFacturacion", &R::institucionPlanFacturacion), field("cama", &R::cama),
                          field("habitacion", &R::habitacion), field("tipoPaciente", &R::tipoPaciente),
                          field("piso", &R::piso), field("funcionCama", &R::funcionCama),
                          field("motivoIngreso", &R::motivoIngreso), field("modificado", &R::modificado),
                          field("PacienteXHis", &R::PacienteXHis)};
    }
};

struct TrasladoDestino {
    qint32 id = 0;
    qint32 idTraslado = 0;
    qint32 idDestino = 0;
    // Any qint32 is accepted, repeated values included; the struct neither sorts by it nor keeps
    // it unique.
    qint32 orden = 0;

    static constexpr auto key = &TrasladoDestino::id;
    static constexpr auto fields()
    {
        using R = TrasladoDestino;
        return std::tuple{field("id", &R::id), field("idTraslado", &R::idTraslado), field("idDestino", &R::idDestino),
                          field("orden", &R::orden)};
    }
};

struct TrasladoAccesorioCuidado {
    // The link has a key of its own, so the same idTraslado and idAccesorioCuidado may appear
    // together in more than one record without the keys clashing.
    qint32 idTrasladoAccesorioCuidado = 0;
    qint32 idTraslado = 0;
    qint32 idAccesorioCuidado = 0;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    static constexpr auto key = &TrasladoAccesorioCuidado::idTrasladoAccesorioCuidado;
    static constexpr auto fields()
    {
        using R = TrasladoAccesorioCuidado;
        return std::tuple{field("idTrasladoAccesorioCuidado", &R::idTrasladoAccesorioCuidado),
                          field("idTraslado", &R::idTraslado), field("idAccesorioCuidado", &R::idAccesorioCuidado),
                          field("fechaCreacion", &R::fechaCreacion), field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct TrasladoObservacion {
    qint32 idTrasladoObservacion = 0;
    qint32 idTraslado = 0;
    // A separate value from fechaCreacion and fechaModificacion below; all three are required to
    // be date-time strings when present, and one malformed string stops the parse.
    DateTime fechaHora;
    qint32 idUsuario = 0;
    qint32 idTipoObservacion = 0;
    Text observacion;
    DateTime fechaCreacion;
    DateTime fechaModificacion;

    static constexpr auto key = &TrasladoObservacion::idTrasladoObservacion;
    static constexpr auto fields()
    {
        using R = TrasladoObservacion;
        return std::tuple{field("idTrasladoObservacion", &R::idTrasladoObservacion),
                          field("idTraslado", &R::idTraslado), field("fechaHora", &R::fechaHora),
                          field("idUsuario", &R::idUsuario), field("idTipoObservacion", &R::idTipoObservacion),
                          field("observacion", &R::observacion), field("fechaCreacion", &R::fechaCreacion),
                          field("fechaModificacion", &R::fechaModificacion)};
    }
};

struct TrasladoPausa {
    qint32 id = 0;
    qint32 idTraslado = 0;
    // Same name and type as the key of TrasladoEstado, and independent of the idEstado in
    // Traslado: setting one does not touch the other.
    qint32 idEstado = 0;

    static constexpr auto key = &TrasladoPausa::id;
    static constexpr auto fields()
    {
        using R = TrasladoPausa;
        return std::tuple{field("id", &R::id), field("idTraslado", &R::idTraslado), field("idEstado", &R::idEstado)};
    }
};

struct Mensaje {
    qint32 id = 0;
    DateTime fechaHora;
    Text mensaje;
    // Both user numbers are plain integers: an absent key leaves 0, and null is an error, so "no
    // user" cannot be sent as null.
    qint32 idUsuarioOrigen = 0;
    qint32 idUsuarioDestino = 0;
    bool leido = false;
    Text tipo;

    static constexpr auto key = &Mensaje::id;
    static constexpr auto fields()
    {
        using R = Mensaje;
        return std::tuple{field("id", &R::id), field("fechaHora", &R::fechaHora), field("mensaje", &R::mensaje),
                          field("idUsuarioOrigen", &R::idUsuarioOrigen), field("idUsuarioDestino", &R::idUsuarioDestino),
                          field("leido", &R::leido), field("tipo", &R::tipo)};
    }
};

struct UsuarioCamilleroObservacion {
    qint32 id = 0;
    qint32 idUsuario = 0;
    DateTime fechaHora;
    // Free text to the reader, so an unfamiliar value is stored and not refused.
    Text evento;
    Text observacion;

    static constexpr auto key = &UsuarioCamilleroObservacion::id;
    static constexpr auto fields()
    {
        using R = UsuarioCamilleroObservacion;
        return std::tuple{field("id", &R::id), field("idUsuario", &R::idUsuario), field("fechaHora", &R::fechaHora),
                          field("evento", &R::evento), field("observacion", &R::observacion)};
    }
};

// Device-only: never travels to the server.
struct RegistroDispositivo {
    // This struct has no key member, so a template that uses R::key will not compile for it; those
    // that need just fields(), such as sameRecord, will.
    bool Sincronizado = false;
    bool Recordar = false;
    // sameRecord treats two empty references as equal and an empty one as different from a filled
    // one; when both are filled it compares the users field by field, not by address.
    Ref<UsuarioCamillero> Usuario; // none when empty

    // The nested record is listed like any scalar. Generic code has to tell Ref members apart by
    // type, as sameValue does, because they are objects in the JSON and need a test for empty
    // before use.
    static constexpr auto fields()
    {
        using R = RegistroDispositivo;
        return std::tuple{field("Sincronizado", &R::Sincronizado), field("Recordar", &R::Recordar),
                          field("Usuario", &R::Usuario)};
    }
};

} // namespace records
