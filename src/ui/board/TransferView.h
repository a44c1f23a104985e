#pragma once

#include "records/Records.h"
#include "ui/transfer/TrasladoTexts.h"

#include <QStringList>
#include <optional>

namespace data {
class GenericDataManagement;
class TransferParts;
} // namespace data

namespace board {

// One transfer with the records its card and detail panel show, all found in the read buffer.
struct TransferView {
    records::Ref<records::Traslado> traslado;
    records::Ref<records::Paciente> paciente;
    records::Ref<records::Sitio> origen;
    records::RefList<records::TrasladoDestino> destinos; // in list order
    records::RefList<records::Sitio> sitios;             // the site of each destination
    records::Ref<records::MedioTransporte> medio;         // none without idMedioTransporte
    records::Ref<records::TrasladoTipo> tipo;            // none without idTipoTraslado
    QStringList accesorios;                              // names as stored

    // None when the patient, the origin, a destination's site, the means of transport or the
    // type named by the transfer is missing, or the transfer has no destination. Its parts come
    // from `parts`, built from the same read buffer.
    static std::optional<TransferView> look(data::GenericDataManagement &service, const data::TransferParts &parts,
                                            const records::Ref<records::Traslado> &traslado);

    std::vector<qint32> destinationSites() const;
    transfer::Place originPlace() const;
    std::vector<transfer::Place> destinationPlaces() const;
    // The site at a leg position (kLegOrigin, a destination, kLegNone gives none).
    records::Ref<records::Sitio> siteAt(int position) const;
};

} // namespace board
