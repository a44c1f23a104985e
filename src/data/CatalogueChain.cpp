// The catalogue chain: the ten reference lists, one request at a time, each asking only for what
// changed since the newest stamp held when that request starts.

#include "GenericDataManagement.h"
#include "ListCaps.h"

#include "platform/Log.h"
#include "records/Json.h"
#include "server/SessionManagement.h"

namespace data {

using SM = server::SessionManagement;
using GDM = GenericDataManagement;

// The steps run in this order, and the users must stay last, because their handler is the one that
// closes the chain. A path with a stamp ends in "=" so that the stamp can be appended. The
// transfer types have no stamp and are asked for without one each time. The Spanish text names the
// list that failed when the login screen is told about it.
const GDM::CatalogueStep GDM::kCatalogue[] = {
    {"/AccesoriosCuidados?fechaModificacion=", &SM::lastUpdateAccesoriosCuidados, &GDM::onAccesoriosCuidadosOk,
     "los accesorios de cuidado", listCap<records::AccesorioCuidado>().bytes},
    {"/MediosTransportes?fechaModificacion=", &SM::lastUpdateMediosTransportes, &GDM::onMediosTransportesOk,
     "los medios de transporte", listCap<records::MedioTransporte>().bytes},
    {"/Sitios?fechaModificacion=", &SM::lastUpdateSitios, &GDM::onSitiosOk, "los sitios", listCap<records::Sitio>().bytes},
    {"/Motivos?fechaModificacion=", &SM::lastUpdateMotivos, &GDM::onMotivosOk, "los motivos", listCap<records::Motivo>().bytes},
    {"/TiposAccesoriosCuidados?fechaModificacion=", &SM::lastUpdateTiposAccesoriosCuidados,
     &GDM::onTiposAccesoriosCuidadosOk, "los tipos de accesorio", listCap<records::TipoAccesorioCuidado>().bytes},
    {"/TiposSitios?fechaModificacion=", &SM::lastUpdateTiposSitios, &GDM::onTiposSitiosOk, "los tipos de sitio", listCap<records::TipoSitio>().bytes},
    {"/TiposUsuariosCamilleros?fechaModificacion=", &SM::lastUpdateTiposUsuariosCamilleros,
     &GDM::onTiposUsuariosCamillerosOk, "los tipos de usuario", listCap<records::TipoUsuarioCamillero>().bytes},
    {"/TrasladosEstados?fechaModificacion=", &SM::lastUpdateTrasladosEstados, &GDM::onTrasladosEstadosOk,
     "los estados de traslado", listCap<records::TrasladoEstado>().bytes},
    {"/TrasladosTipos", nullptr, &GDM::onTrasladosTiposOk, "los tipos de traslado", listCap<records::TrasladoTipo>().bytes},
    {"/UsuariosCamilleros?fechaModificacion=", &SM::lastUpdateUsuariosCamilleros, &GDM::onUsuariosCamillerosOk,
     "los usuarios", listCap<records::UsuarioCamillero>().bytes},
};

// The action is kept until the last list is merged, or until a step fails on a device that has
// synchronised before; both ends run it.
void GDM::LoadReadData(Action action, LoadingPanel panel)
{
    _isQuiet = false;
    _action = std::move(action);
    if (panel == LoadingPanel::Shown)
        showLoading(true);
    // The start-up probe can answer before the cache files are loaded: the stamps and the merges
    // need the lists they hold.
    if (m_bufferLoading)
        m_afterLoad.push_back([this] { startCatalogueStep(0); });
    else
        startCatalogueStep(0);
}

// Shows no panel and leaves the stored action alone; a failed step simply ends the pass.
void GDM::LoadReadDataQuiet()
{
    _isQuiet = true;
    startCatalogueStep(0);
}

// Sends one request and returns. The next step starts from this one's answer, so its stamp is read
// only after the earlier merges are in. The step must be a valid index into kCatalogue.
void GDM::startCatalogueStep(size_t step)
{
    auto *sm = session("the catalogue");
    const CatalogueStep &s = kCatalogue[step];
    QString path = QLatin1String(s.path);
    if (s.stamp && sm)
        path += (sm->*s.stamp)();
    const bool quiet = _isQuiet; // fixed when the step starts
    const Handler handler = s.handler;
    const size_t next = step + 1;
    // Returning false stops the chain here: get logs the reason and calls onError if there is one.
    // The merge comes before the next request, so lists already merged stay merged when a later
    // step fails.
    auto onOk = [this, handler, next](QByteArray &response, QString *why) {
        if (!(this->*handler)(response, why))
            return false;
        if (next < std::size(kCatalogue))
            startCatalogueStep(next);
        return true;
    };
    TextCallback onError;
    // A quiet pass hands get an empty callback, so a failure brings up no dialog and doesn't run
    // the action. Otherwise the step is noted first, because onErrorGenerico looks up its name.
    if (!quiet)
        onError = [this, step](const QString &error) {
            m_failedStep = step;
            onErrorGenerico(error);
        };
    get(path, std::move(onOk), std::move(onError), s.maxBytes);
}

// The shared body of the handlers below: C is the stored list type, its Record selects what
// readCapped reads, and merge is the session routine that takes the result. False means the answer
// could not be read, and nothing was merged.
template <class C>
bool GDM::mergeCatalogue(QByteArray &response, QString *why, void (SM::*merge)(const C &))
{
    // The answer is moved from here, so callers must not look at response afterwards.
    auto list = readCapped<typename C::Record>(std::move(response), why);
    if (!list)
        return false;
    C incoming;
    incoming.data = std::move(*list);
    // Without a session the list is dropped but still counts as read, so the chain goes on to its
    // next step.
    if (auto *sm = session("a merge"))
        (sm->*merge)(incoming);
    return true;
}

bool GDM::onAccesoriosCuidadosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::ACCESORIOS_CUIDADOS>(response, why, &SM::updateAccesoriosCuidados);
}

bool GDM::onMediosTransportesOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::MEDIOS_TRANSPORTES>(response, why, &SM::updateMediosTransportes);
}

bool GDM::onSitiosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::SITIOS>(response, why, &SM::updateSitios);
}

bool GDM::onMotivosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::MOTIVOS>(response, why, &SM::updateMotivos);
}

bool GDM::onTiposAccesoriosCuidadosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::TIPOS_ACCESORIOS_CUIDADOS>(response, why, &SM::updateTiposAccesoriosCuidados);
}

bool GDM::onTiposSitiosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::TIPOS_SITIOS>(response, why, &SM::updateTiposSitios);
}

bool GDM::onTiposUsuariosCamillerosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::TIPOS_USUARIOS_CAMILLEROS>(response, why, &SM::updateTiposUsuariosCamilleros);
}

bool GDM::onTrasladosEstadosOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::TRASLADOS_ESTADOS>(response, why, &SM::updateTrasladosEstados);
}

bool GDM::onTrasladosTiposOk(QByteArray &response, QString *why)
{
    return mergeCatalogue<store::TRASLADOS_TIPOS>(response, why, &SM::updateTrasladosTipos);
}

// Last link of the chain: after its merge it also does the closing work, which differs between a
// visible and a quiet pass.
bool GDM::onUsuariosCamillerosOk(QByteArray &response, QString *why)
{
    if (!mergeCatalogue<store::USUARIOS_CAMILLEROS>(response, why, &SM::updateUsuariosCamilleros))
        return false;
    // The flag is set only once the tenth list is in, which lets onErrorGenerico tell a device
    // that has completed a load from one that never has. The record is loaded before the change so
    // that saving keeps whatever else it holds.
    if (!_isQuiet) {
        store::REGISTRO registro(&m_storage);
        registro.Load();
        registro.data.Sincronizado = true;
        registro.Save();
        showLoading(false);
        // Runs a copy, because the action may start another load and replace _action while it is
        // still running.
        if (auto action = _action)
            action();
    }
    // The stored action may itself have switched the service to quiet mode.
    if (_isQuiet && _forceRefresh) {
        // Cleared before the board is rebuilt, so one request for a refresh gives one rebuild.
        _forceRefresh = false;
        if (auto *board = BoardCalls::current())
            board->populateGrid();
    }
    return true;
}

// Fetches the users alone, outside the chain. done runs once, whether the list was merged,
// unreadable or not received, but not when the session ended first, since get then drops the
// answer.
void GDM::reloadUsuarios(Action done)
{
    auto *sm = session("the users list");
    const QString path = QStringLiteral("/UsuariosCamilleros?fechaModificacion=") + (sm ? sm->maxNoData : QString());
    // Both callbacks share one holder because both can run for the same request: on an unreadable
    // answer the first calls done and returns false, and get then calls the second. The exchange
    // empties the holder before the call, so the second finds nothing left to run.
    auto finish = std::make_shared<Action>(std::move(done));
    get(
        path,
        [this, finish](QByteArray &response, QString *why) {
            // Merged before done is called, so that done already sees the new users.
            const bool merged = mergeCatalogue<store::USUARIOS_CAMILLEROS>(response, why, &SM::updateUsuariosCamilleros);
            if (*finish)
                std::exchange(*finish, nullptr)();
            return merged;
        },
        [finish](const QString &) {
            if (*finish)
                std::exchange(*finish, nullptr)();
        },
        listCap<records::UsuarioCamillero>().bytes);
}

// Reached only from a step that isn't quiet. If the lists were once loaded in full, the stored
// ones are enough and the action runs as if the chain had succeeded; otherwise the user is told
// and the login screen learns which list failed.
void GDM::onErrorGenerico(const QString &)
{
    store::REGISTRO registro(&m_storage);
    registro.Load();
    showLoading(false);
    if (registro.data.Sincronizado) {
        if (auto action = _action)
            action();
    } else {
        if (auto *dialogs = DialogCalls::current())
            dialogs->showDialogErrorConexion();
        // After the dialog, the way on: the start-up offers to run the chain again.
        if (auto *login = LoginCalls::current())
            login->onCatalogueFailed(QString::fromUtf8(kCatalogue[m_failedStep].what));
    }
}

} // namespace data
