// The board's two transfer lists and the per-transfer lists, each a new list of the read
// buffer's own records in the order the screens rely on.

#include "GenericDataManagement.h"
#include "TransferParts.h"

#include "platform/Clock.h"
#include "records/Codes.h"

#include <algorithm>

namespace data {

using GDM = GenericDataManagement;
using namespace records;

namespace {

// None when no login controller is registered as well as when it reports no bearer; both transfer
// lists then come out empty instead of being matched against an invented id.
std::optional<qint32> currentUserId()
{
    auto *login = LoginCalls::current();
    auto user = login ? login->getLogin() : nullptr;
    return user ? std::optional<qint32>(user->idUsuario) : std::nullopt;
}

// The kept entries are the buffer's own records, so a change made through the result shows in the
// buffer too. Null entries are dropped here, which lets the sort comparators below dereference
// without a check.
template <class R, class Keep>
RefList<R> keepIf(const RefList<R> &list, Keep keep)
{
    RefList<R> kept;
    for (const auto &r : list)
        if (r && keep(*r))
            kept.push_back(r);
    return kept;
}

} // namespace

RefList<Traslado> GDM::getTrasladosActivosByFecha()
{
    const auto me = currentUserId();
    if (!me)
        return {};
    auto active = keepIf(_READ_BUFFER->Traslados.data, [&](const Traslado &t) {
        return codes::isActiveState(t.idEstado) && t.idUsuarioCamillero == *me;
    });
    // Higher state numbers come first, then the earlier fechaHora: with states 3 and 5 both
    // active, 5 at 10:00, 3 at 08:00 and 5 at 09:00 become 5 at 09:00, 5 at 10:00, 3 at 08:00.
    // Full ties keep the buffer's order.
    std::stable_sort(active.begin(), active.end(), [](const Ref<Traslado> &a, const Ref<Traslado> &b) {
        if (a->idEstado != b->idEstado)
            return a->idEstado > b->idEstado;
        return a->fechaHora < b->fechaHora;
    });
    return active;
}

RefList<Traslado> GDM::getTrasladosRealizadosByFecha()
{
    const auto me = currentUserId();
    if (!me)
        return {};
    // A rolling 48 hours, not two calendar days, with a strict bound below: at 15:00 on Wednesday
    // a transfer of Monday 15:00 is out and one of 15:01 is in.
    const DateTime since = now().addTicks(-2 * DateTime::TicksPerDay);
    auto done = keepIf(_READ_BUFFER->Traslados.data, [&](const Traslado &t) {
        return codes::isCompletedState(t.idEstado) && t.idUsuarioCamillero == *me
            && t.fechaHora > since;
    });
    std::stable_sort(done.begin(), done.end(),
                     [](const Ref<Traslado> &a, const Ref<Traslado> &b) { return a->fechaHora > b->fechaHora; });
    return done;
}

RefList<TrasladoDestino> GDM::getTrasladosDestinosByIdTraslado(qint32 idTraslado)
{
    auto destinos = keepIf(_READ_BUFFER->TrasladosDestinos.data,
                           [&](const TrasladoDestino &d) { return d.idTraslado == idTraslado; });
    sortAlongTheWay(destinos);
    return destinos;
}

RefList<TrasladoAccesorioCuidado> GDM::getTrasladosAccesoriosCuidados(qint32 idTraslado)
{
    return keepIf(_READ_BUFFER->TrasladosAccesoriosCuidados.data,
                  [&](const TrasladoAccesorioCuidado &a) { return a.idTraslado == idTraslado; });
}

QStringList GDM::getTrasladoAccesoriosCuidados(qint32 idTraslado)
{
    return accessoryNames(*this, getTrasladosAccesoriosCuidados(idTraslado));
}

// The TransferParts constructor applies this same filter; change both together or the two stop
// giving the same reasons.
RefList<TrasladoObservacion> GDM::getRazonCancelacionByTraslado(qint32 idTraslado)
{
    return keepIf(_READ_BUFFER->TrasladosObservaciones.data, [&](const TrasladoObservacion &o) {
        return o.idTraslado == idTraslado && o.idTipoObservacion == codes::ObservacionCancelacion;
    });
}

// A Motivo without a clase is in no list, not even the one asked for with an empty clase.
RefList<Motivo> GDM::getMotivos(const QString &clase)
{
    return keepIf(_READ_BUFFER->Motivos.data, [&](const Motivo &m) { return m.clase && *m.clase == clase; });
}

} // namespace data
