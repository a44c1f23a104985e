/*
 * Generates records from an index alone, so the same index gives the same record in every run and
 * a test can work out ids without keeping the list. Each supported type has its own specialization
 * of record, answer turns a range of indexes into JSON through json::writeList, and joined gives a
 * range without its brackets so that several can be strung into one array. Transfers, patients,
 * sites and means of transport use matching offsets, so lists made over the same range refer to
 * each other.
 */
#pragma once

// The lists of a large hospital as its service would answer them: every record with long, real
// looking texts (accents included), so an answer is as large as such a list gets.

#include "records/Json.h"
#include "records/Records.h"

#include <QString>

namespace largehospital {

using namespace records;

// The index moves the minutes first and then the seconds: 125 gives 10:05:02. Stamps repeat after
// 3600 records, so they neither identify a record nor rise with the index.
inline DateTime stamp(int i)
{
    return DateTime::fromParts(2024, 5, 6, 10, i % 60, (i / 60) % 60, 1'234'567);
}

// Pads to at least five digits, so 42 becomes 00042 and texts keep one length up to 99999; larger
// numbers simply grow wider. The text must not have a digit right after %1, since QString::arg
// would read both as one two-digit marker.
inline QString numbered(const char *text, int i) { return QString::fromUtf8(text).arg(i, 5, 10, QLatin1Char('0')); }

// Only declared, so a type without a specialization below compiles but fails to link. A full
// specialization is not inline by itself, hence the inline on each one, which lets several sources
// include this header.
template <class R>
R record(int i);

template <> inline Sitio record<Sitio>(int i)
{
    Sitio r;
    // Transfers and destinations point at sites through this same base of 100'000, so change it in
    // all of them together.
    r.idSitio = 100'000 + i;
    r.codigo = numbered("HAB-%1-P12-NORTE", i);
    r.nombre = numbered("UNIDAD DE CUIDADOS INTENSIVOS PEDIÁTRICOS - HABITACIÓN %1", i);
    r.idTIpoSitio = 12;
    r.requiereValidacion = true;
    r.cantidadPacientes = 4;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline UsuarioCamillero record<UsuarioCamillero>(int i)
{
    UsuarioCamillero r;
    // Ids start at 10'000, while the transfers and messages below are all for user 1. A test that
    // needs their bearer has to add that user itself.
    r.idUsuario = 10'000 + i;
    r.tipoUsuario = QStringLiteral("CAMILLERO");
    r.usuario = numbered("mjgonzalez%1", i);
    // The same text for every user, in the form of an Argon2id hash, so that the field takes up a
    // realistic length.
    r.password = QStringLiteral("$argon2id$v=19$m=65536,t=3,p=4$c2FsdHNhbHRzYWx0c2FsdA$"
                                "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g");
    r.nombre = QStringLiteral("MARÍA JOSÉ");
    r.apellido = QStringLiteral("GONZÁLEZ FERNÁNDEZ DE LA PEÑA");
    r.legajo = numbered("LEG-%1", i);
    r.numeroContacto = numbered("+54 9 11 5555-%1", i);
    r.pushNotificationID = QStringLiteral("fKq3xY7dT0e1a2b3c4d5e6:APA91bH7tQ9wz1x2c3v4b5n6m7l8k9j0h1g2f3d4s5a6p7o8i9u0y1"
                                          "t2r3e4w5q6a7s8d9f0g1h2j3k4l5z6x7c8v9b0n1m2q3w4e5r6t7y8u9i0o1p2a3s4d5f");
    r.activo = true;
    r.turnoActivo = true;
    r.idTipoUsuario = 2;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    r.fechaUltimoLogin = stamp(i);
    return r;
}

template <> inline AccesorioCuidado record<AccesorioCuidado>(int i)
{
    AccesorioCuidado r;
    r.idAccesorioCuidado = 100'000 + i;
    r.codigo = numbered("ACC-%1-BIV", i);
    r.nombre = numbered("BOMBA DE INFUSIÓN VOLUMÉTRICA DE DOS CANALES %1", i);
    r.idTipoAccesorioCuidado = 7;
    r.requiereVerificacion = true;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline MedioTransporte record<MedioTransporte>(int i)
{
    MedioTransporte r;
    r.idMedioTransporte = 100'000 + i;
    r.codigo = numbered("CAM-%1-HID", i);
    r.nombre = numbered("CAMILLA HIDRÁULICA CON BARANDAS Y PORTASUERO %1", i);
    r.requiereValidacion = true;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline Motivo record<Motivo>(int i)
{
    Motivo r;
    r.idMotivo = 1000 + i;
    r.nombre = numbered("EL PACIENTE NO SE ENCUENTRA EN LA HABITACIÓN ASIGNADA (%1)", i);
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    r.clase = QStringLiteral("P");
    return r;
}

// Shared by the types that differ only in the name of their key, which the caller passes as a
// pointer to member: record<TipoSitio>(7) gets idTipoSitio 1007. R must also have nombre and
// fechaModificacion. Keys start at 1000, whereas the other records hold small fixed type ids such
// as 12 or 7, so the two do not match up.
template <class R>
R namedType(int i, qint32 R::*key)
{
    R r;
    r.*key = 1000 + i;
    r.nombre = numbered("TIPO DE UBICACIÓN O ELEMENTO HOSPITALARIO %1", i);
    r.fechaModificacion = stamp(i);
    return r;
}
template <> inline TipoAccesorioCuidado record<TipoAccesorioCuidado>(int i)
{
    return namedType(i, &TipoAccesorioCuidado::idTipoAccesorioCuidado);
}
template <> inline TipoSitio record<TipoSitio>(int i) { return namedType(i, &TipoSitio::idTipoSitio); }
template <> inline TipoUsuarioCamillero record<TipoUsuarioCamillero>(int i)
{
    return namedType(i, &TipoUsuarioCamillero::idTipoUsuarioCamillero);
}
template <> inline TrasladoEstado record<TrasladoEstado>(int i) { return namedType(i, &TrasladoEstado::idEstado); }

template <> inline TrasladoTipo record<TrasladoTipo>(int i)
{
    TrasladoTipo r;
    r.id = 1000 + i;
    r.nombre = numbered("URGENTE CON ACOMPAÑANTE %1", i);
    r.color = QStringLiteral("#ff5722");
    return r;
}

template <> inline Traslado record<Traslado>(int i)
{
    Traslado r;
    r.idTraslado = 1'000'000 + i;
    r.fechaHora = stamp(i);
    r.idUsuarioConsola = 12;
    r.idUsuarioCamillero = 1;
    r.idTipoTraslado = 3;
    // The same pattern as in record<Paciente>, so transfer i belongs to patient i.
    r.numeroAdmision = numbered("ADM-2024-%1", i);
    r.observacion = QStringLiteral("PACIENTE CON OXÍGENO: TRASLADAR CON MONITOR, BOMBA DE INFUSIÓN Y ACOMPAÑANTE");
    r.idSitioOrigen = 100'000 + i;
    // One site further than the origin: transfer 5 starts at 100'005 and is now at 100'006. For
    // the last transfer to find its site, the list of sites must be one longer than that of
    // transfers.
    r.idSitioActual = 100'001 + i;
    r.idMedioTransporte = 100'000 + i;
    r.idaYVuelta = true;
    r.idEstado = 1;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline Paciente record<Paciente>(int i)
{
    Paciente r;
    r.numeroAdmision = numbered("ADM-2024-%1", i);
    r.fechaIngreso = stamp(i);
    r.fechaAlta = stamp(i);
    r.apellido = QStringLiteral("GONZÁLEZ FERNÁNDEZ DE LA PEÑA");
    r.nombre = QStringLiteral("MARÍA DE LOS ÁNGELES");
    // The same stamp as the admission and discharge, so no sensible age can be worked out from it.
    r.fechaNacimiento = stamp(i);
    r.idDocumentoTipo = QStringLiteral("DNI");
    r.documentoNumero = numbered("301%1", i);
    r.sexo = QStringLiteral("F");
    r.institucionPlanFacturacion = QStringLiteral("OBRA SOCIAL DEL PERSONAL DE LA SANIDAD - PLAN INTEGRAL 410");
    r.cama = QStringLiteral("12B");
    r.habitacion = QStringLiteral("1204");
    r.tipoPaciente = QStringLiteral("P");
    r.piso = QStringLiteral("12");
    r.funcionCama = QStringLiteral("INTERNACIÓN GENERAL");
    r.motivoIngreso = QStringLiteral("NEUMONÍA ADQUIRIDA EN LA COMUNIDAD CON INSUFICIENCIA RESPIRATORIA AGUDA");
    r.modificado = stamp(i);
    r.PacienteXHis = 5'000'000 + i;
    return r;
}

template <> inline TrasladoDestino record<TrasladoDestino>(int i)
{
    TrasladoDestino r;
    r.id = 1'000'000 + i;
    // Two destinations per transfer: indexes 4 and 5 both go to transfer 1'000'002. A range for n
    // transfers therefore needs 2n destinations.
    r.idTraslado = 1'000'000 + i / 2;
    r.idDestino = 100'000 + i;
    // With two destinations per transfer this gives 0 and 1 to one transfer, 2 and 3 to the next.
    // The order rises within a transfer but does not always start at 0.
    r.orden = i % 4;
    return r;
}

template <> inline TrasladoAccesorioCuidado record<TrasladoAccesorioCuidado>(int i)
{
    TrasladoAccesorioCuidado r;
    r.idTrasladoAccesorioCuidado = 1'000'000 + i;
    r.idTraslado = 1'000'000 + i / 2;
    r.idAccesorioCuidado = 100'000 + i;
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline TrasladoObservacion record<TrasladoObservacion>(int i)
{
    TrasladoObservacion r;
    r.idTrasladoObservacion = 1'000'000 + i;
    // Four observations per transfer: indexes 4 to 7 belong to transfer 1'000'001.
    r.idTraslado = 1'000'000 + i / 4;
    r.fechaHora = stamp(i);
    r.idUsuario = 1;
    r.idTipoObservacion = 3;
    r.observacion = QStringLiteral("SE OMITE LA LECTURA DEL CÓDIGO: LA ETIQUETA DE LA PULSERA ESTÁ DAÑADA");
    r.fechaCreacion = stamp(i);
    r.fechaModificacion = stamp(i);
    return r;
}

template <> inline Mensaje record<Mensaje>(int i)
{
    Mensaje r;
    r.id = 1'000'000 + i;
    r.fechaHora = stamp(i);
    r.mensaje = QStringLiteral("Por favor, pasá por la guardia de emergencias antes de volver a piso: hay dos "
                               "traslados urgentes esperando y la camilla 12 quedó en rayos. ¡Gracias!");
    r.idUsuarioOrigen = 12;
    r.idUsuarioDestino = 1;
    // Every generated message is unread, so a whole answer counts as new.
    r.leido = false;
    r.tipo = QStringLiteral("C");
    return r;
}

// `count` records as one answer of the service (a JSON array).
template <class R>
QByteArray answer(qint64 count, qint64 first = 0)
{
    // The count comes first here and second in joined, and both are qint64, so swapped arguments
    // compile without complaint. The count must not be negative, as it is cast to size_t for the
    // reserve. Indexes are narrowed to int, and the ids add up to 5'000'000 to them, so the range
    // has to stay well inside 32 bits.
    RefList<R> list;
    list.reserve(size_t(count));
    for (qint64 i = first; i < first + count; ++i)
        list.push_back(std::make_shared<R>(record<R>(int(i))));
    return json::writeList(list);
}

// The same records as the inside of an array: joined by commas, without the brackets.
template <class R>
QByteArray joined(qint64 first, qint64 count)
{
    const QByteArray list = answer<R>(count, first);
    // Drops one byte at each end, which relies on the array's brackets being the very first and
    // last bytes of the text. The caller adds the commas between ranges and the outer brackets.
    return list.mid(1, list.size() - 2);
}

} // namespace largehospital
