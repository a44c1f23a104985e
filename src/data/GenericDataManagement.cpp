/*
 * Holds the cached lists and the common path for the service's reads and writes. start has the
 * lists loaded by m_loader; when they arrive they replace the first buffer, are attached to the
 * session manager for its merges, and the work that waited for them is run. Reads go through get,
 * which drops answers that outlive this object or the session that asked. Writes are packed by
 * write and handed to the session manager's queue.
 */
#include "GenericDataManagement.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "server/DataManagement.h"
#include "server/SessionManagement.h"

#include <utility>

namespace data {

// A buffer exists from the beginning, so the lists can be reached before the load has delivered
// its own.
GenericDataManagement::GenericDataManagement(platform::Services &services, store::Storage &storage)
    : m_services(services), m_storage(storage), _READ_BUFFER(std::make_unique<store::READ_BUFFER>(&storage)),
      m_loader(storage, services.worker)
{
}

GenericDataManagement::~GenericDataManagement()
{
    // The merges must not reach a buffer that is gone.
    if (auto *sm = server::SessionManagement::Instance())
        sm->attachReadBuffer(nullptr);
}

void GenericDataManagement::start()
{
    // Raised before the loader starts, because its callback is what lowers it; a load that
    // finished first would otherwise leave it up.
    m_bufferLoading = true;
    m_loader.start([this](std::unique_ptr<store::READ_BUFFER> buffer) { onReadBufferLoaded(std::move(buffer)); });
}

void GenericDataManagement::onReadBufferLoaded(std::unique_ptr<store::READ_BUFFER> buffer)
{
    _READ_BUFFER = std::move(buffer);
    m_bufferLoading = false;
    // Attached before the waiting actions run, since a catalogue step takes its stamp from the
    // session manager and merges through it.
    if (auto *sm = session("the read buffer"))
        sm->attachReadBuffer(_READ_BUFFER.get());
    // The list is emptied before the loop, so an action that queues another neither disturbs the
    // iteration nor is run twice.
    for (const Action &action : std::exchange(m_afterLoad, {}))
        action();
}

// Empties the patients, transfers and messages in memory and saves nothing itself; the catalogues
// are left in place.
void GenericDataManagement::forgetBearerLists()
{
    if (!_READ_BUFFER)
        return;
    _READ_BUFFER->Pacientes.data.clear();
    _READ_BUFFER->Traslados.data.clear();
    _READ_BUFFER->TrasladosDestinos.data.clear();
    _READ_BUFFER->TrasladosObservaciones.data.clear();
    _READ_BUFFER->TrasladosAccesoriosCuidados.data.clear();
    _READ_BUFFER->Mensajes.data.clear();
}

// Replays the last state at once, so a panel bound after loading began still appears. An empty
// function unbinds the panel.
void GenericDataManagement::bindLoadingPanel(std::function<void(bool shown)> show)
{
    m_loadingPanel = std::move(show);
    if (m_loadingPanel)
        m_loadingPanel(m_loadingShown);
}

void GenericDataManagement::showLoading(bool shown)
{
    m_loadingShown = shown;
    if (m_loadingPanel)
        m_loadingPanel(shown);
}

// The handler returns false for an answer it can't use, with the reason in its second argument,
// and that takes the same onError path as a failed request.
void GenericDataManagement::get(const QString &path, std::function<bool(QByteArray &, QString *)> handler,
                                TextCallback onError, qint64 maxBytes)
{
    auto *dm = server::DataManagement::Instance();
    if (!dm) {
        m_services.log.line(QStringLiteral("ERROR: no read routine for ") + path);
        if (onError)
            onError(QStringLiteral("no read routine"));
        return;
    }
    // Both are taken when the request leaves and tested when the answer comes: the watch for this
    // object's life, the ticket for the session.
    auto watch = m_life.watch();
    const auto ticket = m_session.ticket();
    // An answer for a session that has ended must not refill the next bearer's lists, log them
    // out or rebuild their board.
    auto ended = [this, ticket, path] {
        if (ticket.current())
            return false;
        m_services.log.line(QStringLiteral("Dropped the answer for an ended session: ") + path);
        return true;
    };
    auto onComplete = [this, watch, ended, path, handler = std::move(handler), onError](QByteArray response) {
        // The order matters: ended writes to the log through this object, so it may run only once
        // the object is known to be alive.
        if (!server::LifeToken::alive(watch) || ended())
            return;
        QString why;
        if (handler(response, &why))
            return;
        m_services.log.line(QStringLiteral("ERROR: unreadable answer from %1: %2").arg(path, platform::quotedAnswer(why.toUtf8())));
        if (onError)
            onError(why);
    };
    // Stays empty when the caller gave no onError, so GetBody is handed no error callback either.
    TextCallback guardedError;
    if (onError)
        guardedError = [watch, ended, onError](const QString &error) {
            if (server::LifeToken::alive(watch) && !ended())
                onError(error);
        };
    dm->GetBody(path, std::move(onComplete), std::move(guardedError), maxBytes);
}

SessionGeneration::Ticket GenericDataManagement::sessionTicket()
{
    auto *service = Instance();
    return service ? service->m_session.ticket() : SessionGeneration::Ticket();
}

// No value means nobody is logged in and the caller should send nothing; what serves only the log
// line.
std::optional<QString> GenericDataManagement::bearerId(const char *what)
{
    auto *login = LoginCalls::current();
    auto user = login ? login->getLogin() : nullptr;
    if (!user) {
        m_services.log.line(QStringLiteral("No user logged in: %1 not requested").arg(QLatin1String(what)));
        return std::nullopt;
    }
    return QString::number(user->idUsuario);
}

server::SessionManagement *GenericDataManagement::session(const char *what)
{
    auto *sm = server::SessionManagement::Instance();
    if (!sm)
        m_services.log.line(QStringLiteral("ERROR: no SessionManagement for %1").arg(QLatin1String(what)));
    return sm;
}

// Builds a write without queueing it, so that several can go to queueAll together.
server::UpdateComponentRef GenericDataManagement::write(const QString &call, const char *method,
                                                       const QByteArray &payload,
                                                       std::function<void(const QString &)> onOk)
{
    auto uc = std::make_shared<server::UpdateComponent>();
    uc->call = call;
    uc->method = QLatin1String(method);
    uc->payload = QString::fromUtf8(payload);
    uc->confirmed = false;
    uc->onOk = std::move(onOk);
    // Counted when built, not when sent. The prefix also takes in longer names, such as a call to
    // /TrasladosTipos.
    if (call.startsWith(u"/Traslados"))
        ++m_transferWrites;
    return uc;
}

void GenericDataManagement::queue(const QString &call, const char *method, const QByteArray &payload,
                                  std::function<void(const QString &)> onOk)
{
    queueAll({write(call, method, payload, std::move(onOk))});
}

// The writes are handed over in one call, so a refusal shows one dialog however many there are.
// Without a session manager they are only logged as undeliverable.
void GenericDataManagement::queueAll(std::vector<server::UpdateComponentRef> writes)
{
    if (auto *sm = session("a write"); sm && !sm->AddToExecutionQueue(std::move(writes)))
        if (auto *dialogs = DialogCalls::current())
            dialogs->showDialogNoGuardado(true);
}

// Meant to be asked before a change is made: a refusal here shows the dialog with false, while a
// write refused by the queue shows it with true. With no session manager to ask, the answer is
// yes.
bool GenericDataManagement::canStoreChange()
{
    auto *sm = server::SessionManagement::Instance();
    if (!sm || sm->canStoreWrites())
        return true;
    if (auto *dialogs = DialogCalls::current())
        dialogs->showDialogNoGuardado(false);
    return false;
}

records::DateTime GenericDataManagement::now() const
{
    return records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local);
}

} // namespace data
