#pragma once

#include "KeyIndex.h"
#include "ScreenCalls.h"
#include "SessionGeneration.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "server/LifeToken.h"
#include "server/SessionManagement.h"
#include "store/Containers.h"
#include "store/ReadBufferLoader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

// The data service: owns the read buffer, keeps it in step with the server through the load
// chains, answers the screens' questions from it, and turns every change into a queued write.
class GenericDataManagement : public platform::Registered<GenericDataManagement> {
public:
    using Action = std::function<void()>;
    using TextCallback = std::function<void(const QString &)>;

    GenericDataManagement(platform::Services &services, store::Storage &storage);
    ~GenericDataManagement();

    // When the screen starts: a new read buffer, loaded from the cache files on the worker and
    // then handed to SessionManagement for its merges. Until then the buffer is empty and the
    // catalogue chain waits for it.
    void start();
    bool readBufferLoading() const { return m_bufferLoading; }

    // The loading panel element; the composition root binds the real panel to this hook.
    void bindLoadingPanel(std::function<void(bool shown)> show);
    bool pnlLoadingShown() const { return m_loadingShown; }

    // Load chains. The full catalogue chain shows the loading panel while it runs, unless it runs
    // behind a screen the bearer already uses (a device that synchronised before).
    enum class LoadingPanel { Shown, Hidden };
    void LoadReadData(Action action, LoadingPanel panel = LoadingPanel::Shown);
    void LoadTraslados();
    // The light load of a refresh cycle while the bearer walks a transfer: the messages, and the
    // bearer's transfers changed since the stamp, handed to the board unmerged (the walk holds
    // its transfer and writes it; a merge would replace the record it walks).
    void LoadWhileWalking();
    void LoadMensajes();
    store::READ_BUFFER &getReadBuffer() { return *_READ_BUFFER; }
    // At logout: the bearer's own lists (patients, transfers and theirs, messages) start empty for
    // the next login, as after a restart, so its stamps do not hide the next bearer's transfers.
    void forgetBearerLists();
    bool forceRefresh() const { return _forceRefresh; }

    // The bearer's session: the board begins one at each login and ends it at logout. Every read
    // belongs to the session it was started in, and its answer is dropped once that has ended.
    SessionGeneration &sessionGeneration() { return m_session; }
    // A ticket of the session now running, for work that outlives this moment; always current
    // when there is no data service.
    static SessionGeneration::Ticket sessionTicket();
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

    // Offline login against the cached users; onOk gets {"data":[...]}: before this returns when
    // no password hash is to be checked (or there is no worker), else from the worker's answer.
    void login(const QString &login, const QString &password, const TextCallback &onOk);
    // The device holds a password to check this login name against offline.
    bool holdsPasswordOf(const QString &login);
    // Some bearer's record lacks the hash of their password: the users list came without a token.
    bool needsUserHashes();
    // The users list read again whole, with the device's token, so the bearers' hashes come with
    // it; `done` runs once it has been merged, or has failed.
    void reloadUsuarios(Action done);

    // Asked by every change the bearer makes before any of it is made: false when the phone can
    // no longer store its writes (the disk is full); the bearer has then been told, and the change
    // must not be made. True when there is no queue to ask.
    static bool canStoreChange();
    // Writes: queued, then applied to the read buffer. The payload is the record as it is now.
    void updateTraslado(records::Traslado &traslado);
    void updateTrasladoDestino(const records::Traslado &traslado);
    void updateUsuarioCamillero(const records::UsuarioCamillero &usuarioCamillero);
    // The queued write's call for a bearer's record.
    static QString usuarioCamilleroCall(qint32 idUsuario);
    void insertObservacion(records::TrasladoObservacion &trasladoObservacion);
    void insertTrasladoPausa(const records::TrasladoPausa &trasladoPausa);
    void insertUsuarioObservacion(const records::UsuarioCamilleroObservacion &usuarioCamilleroObservacion);
    // The pause reads. The service's record is taken unless the device still holds a pause of its
    // own for the transfer that the service has not received; when the read fails or finds no
    // record, the pause this device queued stands in, and without one the screen is told so.
    void getTrasladoPausa(qint32 idTraslado);
    void getTrasladoDemora(qint32 idTraslado);
    const records::Ref<records::TrasladoPausa> &trasladoPausa() const { return _trasladoPausa; }

    // Chat messages.
    void setMensajesRecibidos();
    void markReadMensajes();
    void updateMensaje(const records::Mensaje &mensaje);
    // Each message marked read and its update queued, in this order, as one change.
    void markRead(const records::RefList<records::Mensaje> &mensajes);
    // `onAccepted` runs, within this bearer's session, once the service has taken the message,
    // with the id the service gave it when its answer names one.
    using MensajeAccepted = std::function<void(std::optional<qint32> id)>;
    void insertMensaje(const records::Mensaje &mensaje, MensajeAccepted onAccepted = {});
    qint32 mensajesRecibidos() const { return _mensajesRecibidos; }

private:
    // A response handler merges what it could read and starts what follows; false (with the
    // reason) when the body is not the expected JSON, which ends the chain like a failed read.
    using Handler = bool (GenericDataManagement::*)(QByteArray &response, QString *why);
    struct CatalogueStep {
        const char *path;
        QString (server::SessionManagement::*stamp)() const; // none: no query
        Handler handler;
        const char *what; // the list in plain Spanish, for the bearer
        qint64 maxBytes;  // the list's cap
    };
    static const CatalogueStep kCatalogue[];

    void LoadReadDataQuiet();
    void onReadBufferLoaded(std::unique_ptr<store::READ_BUFFER> buffer);
    void startCatalogueStep(size_t step);
    bool onAccesoriosCuidadosOk(QByteArray &response, QString *why);
    bool onMediosTransportesOk(QByteArray &response, QString *why);
    bool onSitiosOk(QByteArray &response, QString *why);
    bool onMotivosOk(QByteArray &response, QString *why);
    bool onTiposAccesoriosCuidadosOk(QByteArray &response, QString *why);
    bool onTiposSitiosOk(QByteArray &response, QString *why);
    bool onTiposUsuariosCamillerosOk(QByteArray &response, QString *why);
    bool onTrasladosEstadosOk(QByteArray &response, QString *why);
    bool onTrasladosTiposOk(QByteArray &response, QString *why);
    bool onUsuariosCamillerosOk(QByteArray &response, QString *why);
    void onErrorGenerico(const QString &error);
    size_t m_failedStep = 0; // the catalogue step that failed last
    template <class C>
    bool mergeCatalogue(QByteArray &response, QString *why, void (server::SessionManagement::*merge)(const C &));

    bool onTrasladosPacientesOk(QByteArray &response, QString *why, quint64 began);
    bool onTrasladosOk(QByteArray &response, QString *why, quint64 began);
    // A transfer answer is outdated when a write of the bearer's waits, or a transfer write was
    // queued after the chain began (`began`: m_transferWrites then): what the service answered
    // may not hold that write yet. Logged; the chain then ends and the next cycle asks again.
    bool answerOutdated(quint64 began, const char *what);
    // A queued write to `call` changes what the transfer reads bring back: the bearer's transfers
    // and their parts, or the bearer's own record. Messages, read marks and events are not.
    static bool readBackByTransfers(const QString &call);
    static bool transferWriteWaiting(server::SessionManagement &sm);
    std::optional<records::RefList<records::Traslado>> readTrasladosAnswer(QByteArray &response, QString *why);
    bool onTrasladosAccesoriosCuidadosOk(QByteArray &response, QString *why);
    bool onTrasladosDestinosOk(QByteArray &response, QString *why);
    bool onTrasladosObservacionesOk(QByteArray &response, QString *why);
    bool onUsuarioSimpleOk(const QByteArray &response, QString *why);
    void rebuildOrRefreshCatalogue();
    bool onTrasladosWhileWalkingOk(QByteArray &response, QString *why, quint64 began);

    bool onMensajesOk(QByteArray &response, QString *why);
    void readTrasladoPausa(qint32 idTraslado, bool demora);
    bool onTrasladoPausaOk(const QByteArray &response, QString *why, qint32 idTraslado, bool demora);
    void onTrasladoPausaFallo(qint32 idTraslado, bool demora);
    void deliverTrasladoPausa(const records::TrasladoPausa &pausa, bool demora);
    // The newest pause for the transfer still waiting in the execution queue.
    std::optional<records::TrasladoPausa> pausaEnCola(qint32 idTraslado);

    // One read through DataManagement; an unreadable body is logged with the path and then goes
    // to onError when there is one. An answer longer than maxBytes is refused unread.
    void get(const QString &path, std::function<bool(QByteArray &, QString *)> handler, TextCallback onError,
             qint64 maxBytes);
    // The current bearer's id as text; none (logged) when nobody is logged in.
    std::optional<QString> bearerId(const char *what);
    server::SessionManagement *session(const char *what);

    server::UpdateComponentRef write(const QString &call, const char *method, const QByteArray &payload,
                                     std::function<void(const QString &)> onOk = {});
    void queue(const QString &call, const char *method, const QByteArray &payload,
               std::function<void(const QString &)> onOk = {});
    // The writes of one change, in order, in one go.
    void queueAll(std::vector<server::UpdateComponentRef> writes);
    records::DateTime now() const;
    void showLoading(bool shown);

    platform::Services &m_services;
    store::Storage &m_storage;

    std::unique_ptr<store::READ_BUFFER> _READ_BUFFER;
    Action _action;
    bool _isQuiet = false;
    QString _ultimaFechaTraslados;
    records::Ref<records::TrasladoPausa> _trasladoPausa;
    QHash<qint32, records::TrasladoPausa> m_pausasPropias; // the last pause this device queued, per transfer
    qint32 _mensajesRecibidos = 0;
    bool _forceRefresh = false;
    quint64 m_transferWrites = 0; // transfer writes queued so far (their calls begin "/Traslados")

    std::function<void(bool)> m_loadingPanel;
    bool m_loadingShown = false;
    LookupIndexes m_indexes;
    SessionGeneration m_session;
    bool m_bufferLoading = false;
    std::vector<Action> m_afterLoad;
    server::LifeToken m_life;
    store::ReadBufferLoader m_loader; // first to go: a load still running ends before the rest
};

} // namespace data
