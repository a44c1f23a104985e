// The transfer chain: what belongs to the logged-in bearer, read only while no write of what it
// reads (the bearer's transfers and their parts, the bearer's own record) waits in the execution
// queue, so a download never undoes a change the server has not seen. That holds when the answers
// arrive too: such a write queued while the chain was out drops them. Messages and read marks are
// not read back by it: however many wait, they never hold it back.

#include "GenericDataManagement.h"
#include "ListCaps.h"

#include "platform/Log.h"
#include "records/Json.h"
#include "server/SessionManagement.h"

#include <algorithm>

namespace data {

using GDM = GenericDataManagement;

namespace {

// Takes the answer's bytes: they are gone once its records are read.
template <class R>
std::optional<records::RefList<R>> readArray(QByteArray &response, QString *why,
                                             std::initializer_list<const char *> required = {})
{
    return readCapped<R>(std::move(response), why, required);
}

} // namespace

bool GDM::readBackByTransfers(const QString &call)
{
    return call.startsWith(u"/Traslados") || call.startsWith(u"/UsuariosCamilleros/");
}

bool GDM::transferWriteWaiting(server::SessionManagement &sm)
{
    const auto &pending = sm.getSerialization().data;
    return std::any_of(pending.begin(), pending.end(),
                       [](const server::UpdateComponentRef &write) { return write && readBackByTransfers(write->call); });
}

// A transfer without the keys the board files it by (its id, its bearer, its state) would read as
// nobody's transfer in no state. Failing the whole answer for it held back every other change of
// the bearer's transfers for as long as the service kept sending it; so such a record gives way to
// the copy held of the same transfer, or is left out when none is held, and the rest is taken.
std::optional<records::RefList<records::Traslado>> GDM::readTrasladosAnswer(QByteArray &response, QString *why)
{
    std::vector<qint64> incomplete;
    auto list = readCapped<records::Traslado>(std::move(response), why,
                                              {"idTraslado", "idUsuarioCamillero", "idEstado"}, &incomplete);
    if (!list)
        return list;
    for (auto at = incomplete.rbegin(); at != incomplete.rend(); ++at) {
        auto &record = (*list)[size_t(*at)];
        const qint32 id = record->idTraslado;
        auto held = id ? getTrasladoById(id) : records::Ref<records::Traslado>();
        m_services.log.line(QStringLiteral("Transfer record %1 (id %2) lacks its id, bearer or state: %3")
                                .arg(*at + 1)
                                .arg(id)
                                .arg(held ? QStringLiteral("the copy held stays") : QStringLiteral("left out")));
        if (held)
            record = held;
        else
            list->erase(list->begin() + *at);
    }
    return list;
}

void GDM::LoadTraslados()
{
    LoadMensajes();
    auto *sm = session("the transfers");
    if (!sm || transferWriteWaiting(*sm))
        return;
    _isQuiet = true;
    _ultimaFechaTraslados = sm->lastUpdateTraslados();
    const auto id = bearerId("the transfers");
    if (!id)
        return;
    const quint64 began = m_transferWrites;
    get(QStringLiteral("/Pacientes?idUsuario=") + *id + QStringLiteral("&fechaModificacionTraslado=")
            + _ultimaFechaTraslados + QStringLiteral("&fechaModificacion=") + sm->lastUpdatePacientes(),
        [this, began](QByteArray &r, QString *why) { return onTrasladosPacientesOk(r, why, began); },
        {}, listCap<records::Paciente>().bytes);
}

bool GDM::answerOutdated(quint64 began, const char *what)
{
    auto *sm = server::SessionManagement::Instance();
    const bool waiting = sm && transferWriteWaiting(*sm);
    if (!waiting && began == m_transferWrites)
        return false;
    m_services.log.line(QStringLiteral("The %1 transfer answer dropped: %2")
                            .arg(QLatin1String(what),
                                 waiting ? QStringLiteral("a write of the bearer's transfers waits to be sent")
                                         : QStringLiteral("a transfer write was queued after it was asked for")));
    return true;
}

bool GDM::onTrasladosPacientesOk(QByteArray &response, QString *why, quint64 began)
{
    auto list = readArray<records::Paciente>(response, why);
    if (!list)
        return false;
    if (answerOutdated(began, "patients"))
        return true;
    auto *sm = session("the patients");
    if (!sm)
        return true;
    if (!list->empty()) {
        store::PACIENTES incoming;
        incoming.data = std::move(*list);
        sm->updatePacientes(incoming);
    }
    const auto id = bearerId("the transfers");
    if (!id)
        return true;
    get(QStringLiteral("/Traslados?idUsuario=%1&fechaModificacion=%2").arg(*id, _ultimaFechaTraslados),
        [this, began](QByteArray &r, QString *why) { return onTrasladosOk(r, why, began); },
        {}, listCap<records::Traslado>().bytes);
    return true;
}

bool GDM::onTrasladosOk(QByteArray &response, QString *why, quint64 began)
{
    auto list = readTrasladosAnswer(response, why);
    if (!list)
        return false;
    if (answerOutdated(began, "transfers"))
        return true;
    _forceRefresh = false;
    auto *sm = session("the transfers");
    if (!list->empty() && sm) {
        store::TRASLADOS incoming;
        incoming.data = *list;
        sm->updateTraslados(incoming);
    }
    if (auto *board = BoardCalls::current())
        board->trasladosDescargados();
    if (list->empty() || !sm)
        return true;
    for (const auto &t : *list) {
        const bool unknown = !getSitiosByID(t->idSitioOrigen)
            || (t->idSitioActual && !getSitiosByID(*t->idSitioActual))
            || (t->idMedioTransporte && !getMedioTransporteByID(*t->idMedioTransporte))
            || !getEstadoByID(t->idEstado)
            || (t->idTipoTraslado && !getTrasladoTipoById(*t->idTipoTraslado))
            || (t->numeroAdmision && !getPacienteByCodigo(t->numeroAdmision));
        if (unknown) {
            _forceRefresh = true;
            break;
        }
    }
    const auto id = bearerId("the transfer accessories");
    if (!id)
        return true;
    get(QStringLiteral("/TrasladosAccesoriosCuidados?idUsuario=") + *id
            + QStringLiteral("&fechaModificacionTraslado=") + _ultimaFechaTraslados
            + QStringLiteral("&fechaModificacion=") + sm->lastUpdateTrasladosAccesoriosCuidados(),
        [this](QByteArray &r, QString *why) { return onTrasladosAccesoriosCuidadosOk(r, why); },
        {}, listCap<records::TrasladoAccesorioCuidado>().bytes);
    return true;
}

bool GDM::onTrasladosAccesoriosCuidadosOk(QByteArray &response, QString *why)
{
    auto list = readArray<records::TrasladoAccesorioCuidado>(response, why);
    if (!list)
        return false;
    auto *sm = session("the transfer accessories");
    if (!sm)
        return true;
    if (!list->empty()) {
        store::TRASLADOS_ACCESORIOS_CUIDADOS incoming;
        incoming.data = *list;
        sm->updateTrasladosAccesoriosCuidados(incoming);
        for (const auto &a : *list)
            if (!getAccesorioCuidadoByID(a->idAccesorioCuidado)) {
                _forceRefresh = true;
                break;
            }
    }
    const auto id = bearerId("the destinations");
    if (!id)
        return true;
    get(QStringLiteral("/TrasladosDestinos?idUsuario=") + *id + QStringLiteral("&fechaModificacion=")
            + _ultimaFechaTraslados,
        [this](QByteArray &r, QString *why) { return onTrasladosDestinosOk(r, why); },
        {}, listCap<records::TrasladoDestino>().bytes);
    return true;
}

bool GDM::onTrasladosDestinosOk(QByteArray &response, QString *why)
{
    auto list = readArray<records::TrasladoDestino>(response, why);
    if (!list)
        return false;
    auto *sm = session("the destinations");
    if (!sm)
        return true;
    const bool some = !list->empty();
    if (some) {
        store::TRASLADOS_DESTINOS incoming;
        incoming.data = *list;
        sm->updateTrasladosDestinos(incoming);
        for (const auto &d : *list)
            if (!getTrasladoDestinoByID(d->id) || !getSitiosByID(d->idDestino)) {
                _forceRefresh = true;
                break;
            }
    }
    // With no destination news the observations are asked against the transfers just merged.
    const QString trasladosStamp = some ? _ultimaFechaTraslados : sm->lastUpdateTraslados();
    const auto id = bearerId("the observations");
    if (!id)
        return true;
    get(QStringLiteral("/TrasladosObservaciones?idUsuario=") + *id + QStringLiteral("&fechaModificacionTraslado=")
            + trasladosStamp + QStringLiteral("&fechaModificacion=") + sm->lastUpdateTrasladosObservaciones(),
        [this](QByteArray &r, QString *why) { return onTrasladosObservacionesOk(r, why); },
        {}, listCap<records::TrasladoObservacion>().bytes);
    return true;
}

bool GDM::onTrasladosObservacionesOk(QByteArray &response, QString *why)
{
    auto list = readArray<records::TrasladoObservacion>(response, why);
    if (!list)
        return false;
    if (!list->empty()) {
        store::TRASLADOS_OBSERVACIONES incoming;
        incoming.data = std::move(*list);
        if (auto *sm = session("the observations"))
            sm->updateTrasladosObservaciones(incoming);
    }
    auto *board = BoardCalls::current();
    if (!board || !board->trasladoEnCurso()) {
        if (const auto id = bearerId("the bearer's status"))
            get(QStringLiteral("/UsuariosCamilleros/simple/%1").arg(*id),
                [this](QByteArray &r, QString *why) { return onUsuarioSimpleOk(r, why); }, {},
                oneRecordBytes);
    }
    rebuildOrRefreshCatalogue();
    return true;
}

bool GDM::onUsuarioSimpleOk(const QByteArray &response, QString *why)
{
    // Missing flags would read as false and log the bearer out: only the service's own say does.
    if (const auto missing = records::json::missingKey(response, {"activo", "turnoActivo"})) {
        *why = *missing;
        return false;
    }
    auto user = records::json::read<records::UsuarioCamillero>(response, why);
    if (!user)
        return false;
    if (!user->activo && !user->turnoActivo) {
        if (auto *board = BoardCalls::current())
            board->logout();
        if (auto *dialogs = DialogCalls::current())
            dialogs->ShowDesconectado({});
        return true;
    }
    rebuildOrRefreshCatalogue();
    return true;
}

// When a downloaded record named something unknown, the data is loaded again instead of filling
// the grid from here. The flag is not cleared here; the next readable transfer answer does that.
void GDM::rebuildOrRefreshCatalogue()
{
    if (_forceRefresh)
        LoadReadDataQuiet();
    else if (auto *board = BoardCalls::current())
        board->populateGrid();
}

} // namespace data
