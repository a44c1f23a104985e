#pragma once

#include "KeyIndex.h"
#include "ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "server/LifeToken.h"
#include "server/SessionManagement.h"
#include "store/Containers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace data {

// The data service: owns the read buffer, keeps it in step with the server through the load
// chains, answers the screens' questions from it, and turns every change into a queued write.
class GenericDataManagement : public platform::Registered<GenericDataManagement> {
public:
    using Action = std::function<void()>;
    using TextCallback = std::function<void(const QString &)>;

    GenericDataManagement(platform::Services &services, store::Storage &storage);
    ~GenericDataManagement();

    // When the screen starts: a new read buffer, loaded from the cache files and handed to
    // SessionManagement for its merges. Until then the buffer is empty.
    void start();

    // The loading panel element; the composition root binds the real panel to this hook.
    void bindLoadingPanel(std::function<void(bool shown)> show);
    bool pnlLoadingShown() const { return m_loadingShown; }

    // Load chains.
    void LoadReadData(Action action);
    void LoadTraslados();
    void LoadMensajes();
    store::READ_BUFFER &getReadBuffer() { return *_READ_BUFFER; }
    bool forceRefresh() const { return _forceRefresh; }
    bool isQuiet() const { return _isQuiet; }
    const QString &ultimaFechaTraslados() const { return _ultimaFechaTraslados; }

    // Single-record lookups: the read buffer's own record, or none.
    records::Ref<records::Paciente> getPacienteByCodigo(const records::Text &codigo);
    records::Ref<records::Sitio> getSitiosByID(qint32 idSitio);
    records::Ref<records::MedioTransporte> getMedioTransporteByID(qint32 idMedioTransporte);
    records::Ref<records::AccesorioCuidado> getAccesorioCuidadoByID(qint32 idAccesorioCuidado);
    records::Ref<records::TrasladoDestino> getTrasladoDestinoByID(qint32 idTrasladoDestino);
    records::Ref<records::TrasladoTipo> getTrasladoTipoById(qint32 idTipo);
    records::Ref<records::TrasladoEstado> getEstadoByID(qint32 idEstado);
    records::Ref<records::UsuarioCamillero> getUsuarioCamilleroByID(qint32 idUsuarioCamillero);
    records::Ref<records::Traslado> getTrasladoById(qint32 idTraslado);

    // List queries: new lists of the read buffer's records.
    records::RefList<records::Traslado> getTrasladosActivosByFecha();
    records::RefList<records::Traslado> getTrasladosRealizadosByFecha();
    records::RefList<records::TrasladoDestino> getTrasladosDestinosByIdTraslado(qint32 idTraslado);
    records::RefList<records::TrasladoAccesorioCuidado> getTrasladosAccesoriosCuidados(qint32 idTraslado);
    QStringList getTrasladoAccesoriosCuidados(qint32 idTraslado);
    records::RefList<records::TrasladoObservacion> getRazonCancelacionByTraslado(qint32 idTraslado);
    records::RefList<records::Motivo> getMotivos(const QString &clase);

    // Offline login against the cached users; onOk gets {"data":[...]} before this returns.
    void login(const QString &login, const QString &password, const TextCallback &onOk);

    // Writes: queued, then applied to the read buffer. The payload is the record as it is now.
    void updateTraslado(records::Traslado &traslado);
    void updateTrasladoDestino(const records::Traslado &traslado);
    void updateUsuarioCamillero(const records::UsuarioCamillero &usuarioCamillero);
    void insertObservacion(records::TrasladoObservacion &trasladoObservacion);
    void insertTrasladoPausa(const records::TrasladoPausa &trasladoPausa);
    void insertUsuarioObservacion(const records::UsuarioCamilleroObservacion &usuarioCamilleroObservacion);
    void getTrasladoPausa(qint32 idTraslado);
    void getTrasladoDemora(qint32 idTraslado);
    const records::Ref<records::TrasladoPausa> &trasladoPausa() const { return _trasladoPausa; }

    // Chat messages.
    void setMensajesRecibidos();
    void markReadMensajes();
    void updateMensaje(const records::Mensaje &mensaje);
    void insertMensaje(const records::Mensaje &mensaje);
    qint32 mensajesRecibidos() const { return _mensajesRecibidos; }

private:
    struct CatalogueStep;
    static const CatalogueStep kCatalogue[];

    void LoadReadDataQuiet();
    void startCatalogueStep(int step);
    bool onUsuariosCamillerosOk(const QString &response);
    void onErrorGenerico(const QString &error);
    template <class C>
    bool mergeCatalogue(const QString &path, const QString &response, void (server::SessionManagement::*merge)(const C &));

    bool onTrasladosPacientesOk(const QString &response);
    bool onTrasladosOk(const QString &response);
    bool onTrasladosAccesoriosCuidadosOk(const QString &response);
    bool onTrasladosDestinosOk(const QString &response);
    bool onTrasladosObservacionesOk(const QString &response);
    bool onUsuarioSimpleOk(const QString &response);
    void onMensajesOk(const QString &response);
    void onTrasladoPausaOk(const QString &response, bool demora);
    void readTrasladoPausa(qint32 idTraslado, bool demora);
    void endTransferChain();
    // A read whose handler reports an unreadable body ends there; the handler has logged why.
    void get(const QString &path, std::function<bool(const QString &)> handler, TextCallback onError = {});
    std::optional<QString> bearerId(const char *what);

    void queue(const QString &call, const char *method, const QByteArray &payload);
    records::DateTime now() const;
    void showLoading(bool shown);
    void logUnreadable(const QString &path, const QString &why);

    platform::Services &m_services;
    store::Storage &m_storage;

    std::unique_ptr<store::READ_BUFFER> _READ_BUFFER;
    Action _action;
    bool _isQuiet = false;
    QString _ultimaFechaTraslados;
    records::Ref<records::TrasladoPausa> _trasladoPausa;
    qint32 _mensajesRecibidos = 0;
    bool _forceRefresh = false;

    std::function<void(bool)> m_loadingPanel;
    bool m_loadingShown = false;
    LookupIndexes m_indexes;
    server::LifeToken m_life;
};

} // namespace data
