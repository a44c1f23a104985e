#pragma once

#include "records/Records.h"

#include <QHash>
#include <QStringList>

namespace data {

class GenericDataManagement;

// The parts of every held transfer (destinations, accessories, cancellation reasons), grouped by
// transfer in one pass over the read buffer: a screen that shows many transfers at once then
// finds each one's parts by a hash lookup instead of a walk of every list. A snapshot: build it
// again after the read buffer changes.
class TransferParts {
public:
    explicit TransferParts(GenericDataManagement &service);

    // In their order along the way, as getTrasladosDestinosByIdTraslado gives them.
    records::RefList<records::TrasladoDestino> destinos(qint32 idTraslado) const;
    // The accessories' names, as getTrasladoAccesoriosCuidados gives them.
    QStringList accesorios(qint32 idTraslado) const;
    // As getRazonCancelacionByTraslado gives them.
    records::RefList<records::TrasladoObservacion> razonesCancelacion(qint32 idTraslado) const;

private:
    GenericDataManagement &m_service;
    QHash<qint32, records::RefList<records::TrasladoDestino>> m_destinos;
    QHash<qint32, records::RefList<records::TrasladoAccesorioCuidado>> m_accesorios;
    QHash<qint32, records::RefList<records::TrasladoObservacion>> m_razones;
};

// A transfer's destinations in their order along the way (stable: equal orders keep list order).
void sortAlongTheWay(records::RefList<records::TrasladoDestino> &destinos);
// The names of a transfer's accessories; the names before an unknown accessory stand.
QStringList accessoryNames(GenericDataManagement &service,
                           const records::RefList<records::TrasladoAccesorioCuidado> &assignments);

} // namespace data
