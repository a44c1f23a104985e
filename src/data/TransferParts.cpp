/*
 * Groups the read buffer's transfer parts by idTraslado once, at construction, so later lookups
 * need no walk of the buffer. Destinations are sorted at that point, while accessory names are
 * resolved through the service at each call, so the service must outlive the object. The two free
 * functions hold the ordering and naming rules, which the service's own per-transfer lists use as
 * well.
 */
#include "TransferParts.h"

#include "GenericDataManagement.h"
#include "records/Codes.h"

#include <algorithm>

namespace data {

using namespace records;

TransferParts::TransferParts(GenericDataManagement &service) : m_service(service)
{
    const auto &buffer = service.getReadBuffer();
    for (const auto &d : buffer.TrasladosDestinos.data)
        if (d)
            m_destinos[d->idTraslado].push_back(d);
    for (auto &destinos : m_destinos)
        sortAlongTheWay(destinos);
    for (const auto &a : buffer.TrasladosAccesoriosCuidados.data)
        if (a)
            m_accesorios[a->idTraslado].push_back(a);
    for (const auto &o : buffer.TrasladosObservaciones.data)
        if (o && o->idTipoObservacion == codes::ObservacionCancelacion)
            m_razones[o->idTraslado].push_back(o);
}

RefList<TrasladoDestino> TransferParts::destinos(qint32 idTraslado) const
{
    // A transfer with no destinations gives an empty list, and the lookup adds no entry to the
    // hash.
    return m_destinos.value(idTraslado);
}

QStringList TransferParts::accesorios(qint32 idTraslado) const
{
    const auto it = m_accesorios.constFind(idTraslado);
    return it == m_accesorios.constEnd() ? QStringList{} : accessoryNames(m_service, *it);
}

RefList<TrasladoObservacion> TransferParts::razonesCancelacion(qint32 idTraslado) const
{
    return m_razones.value(idTraslado);
}

// Entries are dereferenced unchecked, so nulls must be gone before the call; keepIf and the
// TransferParts constructor both drop them.
void sortAlongTheWay(RefList<TrasladoDestino> &destinos)
{
    std::stable_sort(destinos.begin(), destinos.end(),
                     [](const Ref<TrasladoDestino> &a, const Ref<TrasladoDestino> &b) { return a->orden < b->orden; });
}

QStringList accessoryNames(GenericDataManagement &service, const RefList<TrasladoAccesorioCuidado> &assignments)
{
    QStringList names;
    for (const auto &assignment : assignments) {
        const auto accesorio = service.getAccesorioCuidadoByID(assignment->idAccesorioCuidado);
        if (!accesorio)
            break; // the names before the unknown accessory stand
        // An accessory without a nombre still adds an empty string, so the name at index i belongs
        // to assignment i.
        names.append(accesorio->nombre.value_or(QString()));
    }
    return names;
}

} // namespace data
