/*
 * Gathers the records that belong to one transfer into a single view, all or nothing. look
 * resolves the ids the transfer names and gives up at the first record it cannot find, so on a
 * view it returned the other methods use origen and sitios without null checks. They only reshape
 * what was gathered and look nothing up again.
 */
#include "ui/board/TransferView.h"

#include "data/GenericDataManagement.h"
#include "data/TransferParts.h"

namespace board {

using namespace records;

std::optional<TransferView> TransferView::look(data::GenericDataManagement &service, const data::TransferParts &parts,
                                               const Ref<Traslado> &traslado)
{
    if (!traslado)
        return std::nullopt;
    TransferView view;
    view.traslado = traslado;
    view.paciente = service.getPacienteByCodigo(traslado->numeroAdmision);
    view.origen = service.getSitiosByID(traslado->idSitioOrigen);
    if (!view.paciente || !view.origen)
        return std::nullopt;
    view.destinos = parts.destinos(traslado->idTraslado);
    if (view.destinos.empty())
        return std::nullopt;
    // sitios grows in step with destinos, and a missing site drops the whole view, so sitios[i] is
    // the site of destinos[i].
    for (const auto &destino : view.destinos) {
        auto sitio = service.getSitiosByID(destino->idDestino);
        if (!sitio)
            return std::nullopt;
        view.sitios.push_back(std::move(sitio));
    }
    // An absent id is allowed and leaves medio null; an id whose record is missing is not.
    if (traslado->idMedioTransporte) {
        view.medio = service.getMedioTransporteByID(*traslado->idMedioTransporte);
        if (!view.medio)
            return std::nullopt;
    }
    if (traslado->idTipoTraslado) {
        view.tipo = service.getTrasladoTipoById(*traslado->idTipoTraslado);
        if (!view.tipo)
            return std::nullopt;
    }
    view.accesorios = parts.accesorios(traslado->idTraslado);
    return view;
}

std::vector<qint32> TransferView::destinationSites() const
{
    std::vector<qint32> sites;
    sites.reserve(destinos.size());
    for (const auto &destino : destinos)
        sites.push_back(destino->idDestino);
    return sites;
}

transfer::Place TransferView::originPlace() const
{
    // A site without a name gives a place with an empty text.
    return {origen->idSitio, origen->nombre.value_or(QString())};
}

std::vector<transfer::Place> TransferView::destinationPlaces() const
{
    std::vector<transfer::Place> places;
    places.reserve(sitios.size());
    for (const auto &sitio : sitios)
        places.push_back({sitio->idSitio, sitio->nombre.value_or(QString())});
    return places;
}

Ref<Sitio> TransferView::siteAt(int position) const
{
    if (position == transfer::kLegOrigin)
        return origen;
    // Any other position outside the list, negative or too large, falls through to null.
    if (position >= 0 && size_t(position) < sitios.size())
        return sitios[size_t(position)];
    return nullptr;
}

} // namespace board
