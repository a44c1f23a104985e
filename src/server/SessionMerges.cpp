/*
 * Folds downloaded lists into the session's read buffer and works out, for each list that has one,
 * the change stamp it has reached. Two member templates do the work, given a pointer to the list's
 * member in READ_BUFFER; two macros generate the named public methods that call them. Merges
 * change and save the buffer, while stamps are read back from its records, so a stamp reflects
 * what the merges have left there. Both templates cope with a session that has no buffer.
 */
#include "KeyedMerge.h"
#include "SessionManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace server {

using store::READ_BUFFER;

namespace {
// As far ahead of the device's clock as the service itself takes a time from a device.
constexpr qint64 plausibleLead = 5 * 60 * records::DateTime::TicksPerSecond;
} // namespace

// `list` selects the container inside the buffer, so one body serves every updateX() method
// generated below. The container is saved as a whole, and only after its data has been merged.
template <class C>
void SessionManagement::mergeInto(C READ_BUFFER::*list, const C &incoming)
{
    // With no buffer there is nothing to merge into, and the download is not kept for later: the
    // log line is its only trace.
    if (!m_buffer) {
        m_services.log.line(QStringLiteral("Merge without a read buffer: download dropped"));
        return;
    }
    C &held = m_buffer->*list;
    bool changed = false;
    // The container type picks the branch at compile time: TRASLADOS is handed to replaceAll(),
    // any other container to mergeByKey(). Because the branch not taken is discarded, a container
    // has to suit only the call it uses.
    if constexpr (std::is_same_v<C, store::TRASLADOS>)
        changed = replaceAll(held.data, incoming.data);
    else
        changed = mergeByKey(held.data, incoming.data);
    // A download that changes nothing skips the save.
    if (changed)
        held.Save();
}

// `field` is the record member holding the change time, and `name` serves only the log. Without a
// buffer, or without a usable time in the list, the result is maxNoData.
template <class C, class Stamp>
QString SessionManagement::stampOf(C READ_BUFFER::*list, Stamp field, const char *name) const
{
    if (!m_buffer)
        return maxNoData;
    // A time past the device's clock is no change the server made yet: taken as the stamp, it
    // would hide every change of the list until then. The service refuses stamps further ahead
    // than a clock plausibly runs; the stamp stays at the newest time within that lead, which can
    // only ask for more than needed.
    const qint64 latest =
        records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local).ticks()
        + plausibleLead;
    // Filled when a record's time lies past `latest`. With the device's clock at 10:00:00,
    // `latest` is 10:05:00: a record of 10:04 can still be the stamp, one of 10:06 is reported
    // here instead.
    std::optional<records::DateTime> beyond;
    const auto best = newest((m_buffer->*list).data, field, latest, &beyond);
    if (beyond) {
        // List name and time together form the key, so repeated calls log the same time in the
        // same list once, while another time or another list is logged anew. The set is updated
        // although the method is const.
        const QString report = QLatin1String(name) + QLatin1Char(' ') + beyond->toStamp();
        if (!m_futureStampsReported.contains(report)) {
            m_futureStampsReported.insert(report);
            m_services.log.line(QStringLiteral("%1: %2 is more than five minutes past the device's clock; not "
                                               "taken as the list's change stamp")
                                    .arg(QLatin1String(name), beyond->toStamp()));
        }
    }
    return best ? best->toStamp() : maxNoData;
}

// LIST is both the method's suffix and the READ_BUFFER member, so the two must be spelled alike.
// The template bodies are in this .cpp, which is why the methods that instantiate them are defined
// here too.
#define CAMILLERO_MERGE(LIST, CONTAINER)                                                                     \
    void SessionManagement::update##LIST(const store::CONTAINER &infoToUpdate)                               \
    {                                                                                                        \
        mergeInto(&READ_BUFFER::LIST, infoToUpdate);                                                         \
    }

// TrasladosTipos and TrasladosDestinos are merged here but get no lastUpdate method below.
CAMILLERO_MERGE(AccesoriosCuidados, ACCESORIOS_CUIDADOS)
CAMILLERO_MERGE(MediosTransportes, MEDIOS_TRANSPORTES)
CAMILLERO_MERGE(Pacientes, PACIENTES)
CAMILLERO_MERGE(Sitios, SITIOS)
CAMILLERO_MERGE(Motivos, MOTIVOS)
CAMILLERO_MERGE(TiposAccesoriosCuidados, TIPOS_ACCESORIOS_CUIDADOS)
CAMILLERO_MERGE(TiposSitios, TIPOS_SITIOS)
CAMILLERO_MERGE(TiposUsuariosCamilleros, TIPOS_USUARIOS_CAMILLEROS)
CAMILLERO_MERGE(Traslados, TRASLADOS)
CAMILLERO_MERGE(TrasladosAccesoriosCuidados, TRASLADOS_ACCESORIOS_CUIDADOS)
CAMILLERO_MERGE(TrasladosEstados, TRASLADOS_ESTADOS)
CAMILLERO_MERGE(TrasladosTipos, TRASLADOS_TIPOS)
CAMILLERO_MERGE(TrasladosDestinos, TRASLADOS_DESTINOS)
CAMILLERO_MERGE(Mensajes, MENSAJES)
CAMILLERO_MERGE(TrasladosObservaciones, TRASLADOS_OBSERVACIONES)
CAMILLERO_MERGE(UsuariosCamilleros, USUARIOS_CAMILLEROS)

#undef CAMILLERO_MERGE

#define CAMILLERO_STAMP(LIST, RECORD, FIELD)                                                                 \
    QString SessionManagement::lastUpdate##LIST() const                                                      \
    {                                                                                                        \
        return stampOf(&READ_BUFFER::LIST, &records::RECORD::FIELD, #LIST);                                  \
    }

CAMILLERO_STAMP(AccesoriosCuidados, AccesorioCuidado, fechaModificacion)
CAMILLERO_STAMP(MediosTransportes, MedioTransporte, fechaModificacion)
CAMILLERO_STAMP(Pacientes, Paciente, modificado)
CAMILLERO_STAMP(Sitios, Sitio, fechaModificacion)
CAMILLERO_STAMP(Motivos, Motivo, fechaModificacion)
CAMILLERO_STAMP(TiposAccesoriosCuidados, TipoAccesorioCuidado, fechaModificacion)
CAMILLERO_STAMP(TiposSitios, TipoSitio, fechaModificacion)
CAMILLERO_STAMP(TiposUsuariosCamilleros, TipoUsuarioCamillero, fechaModificacion)
CAMILLERO_STAMP(Traslados, Traslado, fechaModificacion)
CAMILLERO_STAMP(TrasladosAccesoriosCuidados, TrasladoAccesorioCuidado, fechaModificacion)
CAMILLERO_STAMP(TrasladosEstados, TrasladoEstado, fechaModificacion)
CAMILLERO_STAMP(Mensajes, Mensaje, fechaHora)
CAMILLERO_STAMP(TrasladosObservaciones, TrasladoObservacion, fechaModificacion)
CAMILLERO_STAMP(UsuariosCamilleros, UsuarioCamillero, fechaModificacion)

#undef CAMILLERO_STAMP

} // namespace server
