#pragma once

#include "ExecutionQueueState.h"
#include "LifeToken.h"
#include "RetryBackoff.h"
#include "Serialization.h"
#include "UpdateComponent.h"
#include "platform/Http.h"
#include "platform/Registered.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "store/Containers.h"

#include <QSet>
#include <QString>
#include <chrono>
#include <deque>
#include <map>

namespace server {

// Merges downloads into the read buffer, gives the change stamps for the next request, and runs
// the execution queue: writes persisted first, sent oldest first, one in flight, retried until
// the server accepts them. A write the server refuses for what it is, three times in a row, is
// moved whole to the refused-writes file so the writes behind it can go on; a 409 to a write of a
// transfer's state drops that transfer's state writes, and a 401 holds the queue until a login
// (for a write of a bearer who logged in here before the one now, it sets that write aside).
class SessionManagement : public platform::Registered<SessionManagement> {
public:
    using SERIALIZATION = server::SERIALIZATION;

    // serviceUrl: the base URL for writes, without a trailing "/" (one is removed if given).
    SessionManagement(platform::Services &services, store::Storage &storage, QString serviceUrl);
    ~SessionManagement();

    const QString maxNoData = QStringLiteral("2020-01-01T00:00:00.000");
    QString ServiceUrlSP;

    // The data service owns the read buffer and attaches it when it starts.
    void attachReadBuffer(store::READ_BUFFER *buffer) { m_buffer = buffer; }

    void updateAccesoriosCuidados(const store::ACCESORIOS_CUIDADOS &infoToUpdate);
    void updateMediosTransportes(const store::MEDIOS_TRANSPORTES &infoToUpdate);
    void updatePacientes(const store::PACIENTES &infoToUpdate);
    void updateSitios(const store::SITIOS &infoToUpdate);
    void updateMotivos(const store::MOTIVOS &infoToUpdate);
    void updateTiposAccesoriosCuidados(const store::TIPOS_ACCESORIOS_CUIDADOS &infoToUpdate);
    void updateTiposSitios(const store::TIPOS_SITIOS &infoToUpdate);
    void updateTiposUsuariosCamilleros(const store::TIPOS_USUARIOS_CAMILLEROS &infoToUpdate);
    void updateTraslados(const store::TRASLADOS &infoToUpdate); // replaces the list whole
    void updateTrasladosAccesoriosCuidados(const store::TRASLADOS_ACCESORIOS_CUIDADOS &infoToUpdate);
    void updateTrasladosEstados(const store::TRASLADOS_ESTADOS &infoToUpdate);
    void updateTrasladosTipos(const store::TRASLADOS_TIPOS &infoToUpdate);
    void updateTrasladosDestinos(const store::TRASLADOS_DESTINOS &infoToUpdate);
    void updateMensajes(const store::MENSAJES &infoToUpdate);
    void updateTrasladosObservaciones(const store::TRASLADOS_OBSERVACIONES &infoToUpdate);
    void updateUsuariosCamilleros(const store::USUARIOS_CAMILLEROS &infoToUpdate);

    QString lastUpdateAccesoriosCuidados() const;
    QString lastUpdateMediosTransportes() const;
    QString lastUpdatePacientes() const;
    QString lastUpdateSitios() const;
    QString lastUpdateMotivos() const;
    QString lastUpdateTiposAccesoriosCuidados() const;
    QString lastUpdateTiposSitios() const;
    QString lastUpdateTiposUsuariosCamilleros() const;
    QString lastUpdateTraslados() const;
    QString lastUpdateTrasladosAccesoriosCuidados() const;
    QString lastUpdateTrasladosEstados() const;
    QString lastUpdateMensajes() const;
    QString lastUpdateTrasladosObservaciones() const;
    QString lastUpdateUsuariosCamilleros() const;

    // The write is on disk before this returns true. False: the disk could not take it (even
    // with the reserve kept for the queue's file given up); it is sent from memory and saved with
    // the next save that succeeds, and notSaved() tells the screens.
    bool AddToExecutionQueue(UpdateComponentRef uc);
    // The writes of one change, in this order, added in one go: one append to the file, one
    // notice to the screens, however many they are (the read marks of a chat opened on a
    // thousand messages).
    bool AddToExecutionQueue(std::vector<UpdateComponentRef> writes);
    // Whether the writes of one more change would be on disk: every pending write is (a list that
    // could not be saved is tried again here), and the disk has room for one change's writes
    // besides. A change the bearer makes asks first, so that it is refused whole rather than half
    // stored.
    bool canStoreWrites();
    SERIALIZATION &getSerialization() { return _serialization; }
    // Reloads the persisted writes and starts the pump; once per process.
    void StartExecutionQueue();
    // What the screens show of the queue: pending and refused counts, the last acceptance.
    ExecutionQueueState &state() { return m_state; }
    const ExecutionQueueState &state() const { return m_state; }
    // How many pending writes (the one in flight included) go to exactly this call.
    int pendingFor(const QString &call) const;
    // How many pending writes each author has (UpdateComponent::author; 0: not known).
    std::map<qint32, int> pendingByAuthor() const;

    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // After a 401 the queue holds its writes (state().held()); a login that brings new
    // credentials lets it send again, from the same head.
    void resumeAfterLogin();
    // The device's network came or went: a head that waits on a long retry is tried soon.
    void networkChanged();
    // The bearer has been told of the writes that could not be read back (state().unread()).
    void acknowledgeUnread();
    // The queue's files as they were when set aside whole (the device key that sealed them was
    // lost): their writes count among those the bearer must hear of.
    void noteSetAsideWhole(const QByteArray &queueFile, const QByteArray &refusedFile);
    // Where the walk of a transfer stands, sealed in the queue's file: written with the writes of
    // the same turn of the event loop, in the same wait for the disk. An empty record: none.
    void setWalkPosition(qint32 idTraslado, const QByteArray &record);
    QByteArray walkPosition(qint32 idTraslado);
    // The jitter of the retry wait, seeded: a test repeats a run exactly.
    void seedRetryJitter(quint32 seed) { m_backoff = RetryBackoff(seed); }

private:
    template <class C>
    void mergeInto(C store::READ_BUFFER::*list, const C &incoming);
    template <class C, class Stamp>
    QString stampOf(C store::READ_BUFFER::*list, Stamp field, const char *name) const;

    void loadPending(); // the file's writes, once, before the first add or the start
    void CheckExecutionQueue();
    void Save(const UpdateComponentRef &uc); // the send routine of one item
    void finishSend(const UpdateComponentRef &uc, quint64 attempt, const platform::HttpResponse &response,
                    const QByteArray &sentWith);
    // The pump: the head goes out at the start, at an add and after a success, and 0.2 s after a
    // failure; nothing wakes it while the queue is empty or a send is in flight.
    void sendNextAtOnce();
    void retryLater();
    void removeHead(const UpdateComponentRef &uc);
    // What this turn of the event loop wrote reaches the disk at its end, in one wait.
    void endTurnSoon();
    void storeTurn();
    void bearerActed();
    // Lines that could not be read back: the queue's own count towards what the bearer is told,
    // the refused-writes file's towards its count. Kept on disk until the bearer has seen them.
    void loadNotices();
    void noteUnreadable(int queued, int refused);
    // After a refusal: true when the write has been moved to the refused-writes file.
    bool setAsideIfRefusedForGood(const UpdateComponentRef &uc, const QString &why);
    // A 409 to a write of a transfer's state: it and the later writes of that transfer's state
    // leave the queue unsent, each logged, and the screens hear the service's record.
    void dropSuperseded(const UpdateComponentRef &uc, qint32 idTraslado, const QString &why, const QByteArray &body);
    // A 401 to the write sent with `sentWith`: sent again when the device holds a newer token for
    // its author; set aside as refused when its author logged in before the bearer logged in now
    // (their token is no longer good); otherwise held.
    void refusedCredentials(const UpdateComponentRef &uc, const QString &why, const QByteArray &sentWith);
    // The head stays, nothing is sent until resumeAfterLogin().
    void hold(const UpdateComponentRef &uc, const QString &why);
    // Into the refused-writes file, durably, and out of the queue; false (logged) when the file
    // cannot be written, and the write stays at the head.
    bool keepRefused(const UpdateComponentRef &uc);
    void notePending() { m_state.setPending(int(_serialization.data.size())); }
    // A write the application never makes (a method or call found edited in the file) is kept
    // aside in the queue file's NAME.corrupt and never sent; the next write goes on.
    void setAsideUnwritable(const UpdateComponentRef &uc, const QString &why);

    platform::Services &m_services;
    store::Storage &m_storage;
    store::READ_BUFFER *m_buffer = nullptr;

    // Only the event loop's thread touches the queue, so a plain deque keeps the order.
    std::deque<UpdateComponentRef> _executionQueue;
    platform::TimerHandle _checkExecutionQueue; // the retry due 0.2 s after a failure, if any
    SERIALIZATION _serialization;
    SERIALIZATION m_refused; // kept, never sent again
    ExecutionQueueState m_state;

    std::chrono::milliseconds m_timeout{90'000};
    quint64 m_attempt = 0; // the send in flight; an answer for an older one is ignored
    platform::TimerHandle m_watchdog;
    bool m_loaded = false;
    bool m_started = false;
    bool m_dispatching = false;
    bool m_stored = true;         // every pending write is on disk
    int m_refusalsInARow = 0;     // of the head, since it last failed otherwise
    platform::TimerHandle m_turnEnd; // the store at the end of this turn of the event loop
    RetryBackoff m_backoff;
    int m_refusedUnreadable = 0; // refused writes whose lines were damaged: still refused
    mutable QSet<QString> m_futureStampsReported; // logged once per list and time
    LifeToken m_life;
};

} // namespace server
