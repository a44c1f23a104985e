#include "DeviceSession.h"
#include "HttpOutcome.h"
#include "QueueFile.h"
#include "ServiceUrl.h"
#include "SessionManagement.h"
#include "WriteOutcome.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Reachability.h"
#include "store/Storage.h"

#include <QUrl>
#include <algorithm>
#include <utility>

namespace server {

namespace {
// A client that never answers must not hold the queue for ever; past its own time-out and this
// margin the attempt counts as failed and the head is retried.
constexpr std::chrono::milliseconds watchdogMargin{10'000};
// Disk space kept for the queue's file, so that writes still persist once the disk is full: a
// write's line takes a few hundred bytes, and each save needs room for the old and the new file.
constexpr qint64 reservedBytes = qint64(1) << 20;
// Room one change of the bearer's needs at most: its few writes, sealed, with a wide margin.
constexpr qint64 changeBytes = qint64(64) << 10;
} // namespace

SessionManagement::SessionManagement(platform::Services &services, store::Storage &storage, QString serviceUrl)
    : ServiceUrlSP(withoutTrailingSlash(std::move(serviceUrl))), m_services(services), m_storage(storage),
      _serialization(storage), m_refused(storage, SERIALIZATION::refusedFileName),
      m_backoff(QRandomGenerator::global()->generate())
{
    QObject::connect(&services.reachability, &platform::Reachability::changed, &m_state, [this] { networkChanged(); });
}

SessionManagement::~SessionManagement()
{
    _checkExecutionQueue.stop();
    m_watchdog.stop();
    m_turnEnd.stop();
    storeTurn();
}

void SessionManagement::loadPending()
{
    if (m_loaded)
        return;
    m_loaded = true;
    loadNotices();
    _serialization.Load();
    _executionQueue.clear();
    for (const UpdateComponentRef &uc : _serialization.data) {
        // An item found in flight may never have reached the server: it is sent again, in its
        // place. The service accepts a repeated write.
        uc->executing = false;
        _executionQueue.push_back(uc);
    }
    m_refused.Load();
    // What could not be read back is counted first, durably; only then are the files rewritten
    // clean, so a crash in between cannot lose the count.
    noteUnreadable(_serialization.lostAtLoad(), m_refused.lostAtLoad());
    if (_serialization.damagedAtLoad())
        m_stored = _serialization.Save();
    if (m_refused.damagedAtLoad())
        m_refused.Save();
    m_state.setRefused(int(m_refused.data.size()) + m_refusedUnreadable);
    notePending();
}

void SessionManagement::StartExecutionQueue()
{
    if (m_started) {
        m_services.log.line(QStringLiteral("EQ already started"));
        return;
    }
    m_started = true;
    m_storage.reserveSpaceFor(SERIALIZATION::fileName, reservedBytes);
    loadPending();
    _serialization.Save();
    CheckExecutionQueue();
}

bool SessionManagement::AddToExecutionQueue(UpdateComponentRef uc)
{
    if (!uc) {
        m_services.log.line(QStringLiteral("EQ ignored an empty write"));
        return false;
    }
    return AddToExecutionQueue(std::vector<UpdateComponentRef>{std::move(uc)});
}

bool SessionManagement::AddToExecutionQueue(std::vector<UpdateComponentRef> writes)
{
    std::erase(writes, nullptr);
    if (writes.empty())
        return true; // nothing to store
    // A write made before the start must not replace the file that holds the last run's writes.
    loadPending();
    auto *device = DeviceSession::Instance();
    for (const UpdateComponentRef &uc : writes) {
        uc->executing = false;
        // It goes with the token of the bearer logged in now, even once another has logged in here.
        if (device && uc->author == 0)
            uc->author = device->author();
        _serialization.data.push_back(uc);
    }
    const bool saved = _serialization.append(writes);
    m_stored = saved;
    for (const UpdateComponentRef &uc : writes) {
        if (!saved)
            m_services.log.line(QStringLiteral("EQ write kept in memory only until the next save: ") + uc->call);
        _executionQueue.push_back(uc);
        m_services.log.line(QStringLiteral("EQ Add item to the queue: ") + uc->call);
    }
    notePending();
    if (!saved)
        for (const UpdateComponentRef &uc : writes)
            emit m_state.notSaved(uc->call);
    // The bearer acted: a service that failed a moment ago is tried again soon.
    bearerActed();
    endTurnSoon();
    return saved;
}

bool SessionManagement::canStoreWrites()
{
    loadPending();
    if (!m_stored && _serialization.Save()) {
        m_stored = true;
        m_services.log.line(QStringLiteral("EQ the writes kept in memory only are on disk again"));
    }
    const qint64 room = m_storage.headroom(_serialization.file());
    if (m_stored && room >= changeBytes)
        return true;
    m_services.log.line(QStringLiteral("EQ no room to store a change (%1 bytes left%2): refused")
                            .arg(room)
                            .arg(m_stored ? QString() : QStringLiteral(", pending writes not on disk")));
    return false;
}

int SessionManagement::pendingFor(const QString &call) const
{
    return int(std::count_if(_serialization.data.begin(), _serialization.data.end(),
                             [&call](const UpdateComponentRef &uc) { return uc->call == call; }));
}

std::map<qint32, int> SessionManagement::pendingByAuthor() const
{
    std::map<qint32, int> writes;
    for (const UpdateComponentRef &uc : _serialization.data)
        ++writes[uc->author];
    return writes;
}

void SessionManagement::CheckExecutionQueue()
{
    try {
        if (_executionQueue.empty() || m_state.held())
            return;
        const UpdateComponentRef head = _executionQueue.front();
        if (head->executing)
            return;
        // A write is on disk before it can be sent.
        if (_serialization.syncDue())
            storeTurn();
        _checkExecutionQueue.stop(); // a retry still due is this send
        head->executing = true;
        m_services.log.line(QStringLiteral("EQ Process ") + head->call);
        Save(head);
    } catch (const std::exception &e) {
        m_services.log.line(QStringLiteral("EQ check failed: ") + QString::fromUtf8(e.what()));
    }
}

void SessionManagement::Save(const UpdateComponentRef &uc)
{
    QString why;
    if (!queuefile::writable(*uc, &why))
        return setAsideUnwritable(uc, why);
    const std::optional<QUrl> url = urlUnder(ServiceUrlSP, uc->call, &why);
    platform::HttpRequest request;
    request.url = url ? url->toString(QUrl::FullyEncoded) : ServiceUrlSP + uc->call;
    request.method = uc->method;
    m_services.log.line(QStringLiteral("EQ Save call: %1 method: %2 url: %3").arg(uc->call, uc->method, request.url));
    if (uc->payload.isEmpty())
        uc->payload = QStringLiteral("{}");
    request.body = uc->payload.toUtf8();
    request.headerName = QByteArrayLiteral("Content-Type");
    request.headerValue = QByteArrayLiteral("application/json");
    request.timeout = m_timeout;
    if (auto *device = DeviceSession::Instance())
        request.authorization = device->authorizationFor(uc->author);

    const quint64 attempt = ++m_attempt;
    auto watch = m_life.watch();
    auto answer = [this, watch, uc, attempt, sentWith = request.authorization](const platform::HttpResponse &response) {
        if (LifeToken::alive(watch))
            finishSend(uc, attempt, response, sentWith);
    };

    if (!url) {
        // The write itself is sound, so the base URL setting is at fault: it waits for a good one.
        platform::HttpResponse refused;
        refused.error = QStringLiteral("The request cannot be formed: ") + why;
        answer(refused);
        return;
    }
    m_watchdog.stop();
    m_watchdog = m_services.scheduler.once(m_timeout + watchdogMargin, [answer] {
        platform::HttpResponse silent;
        silent.error = QStringLiteral("No answer from the HTTP client");
        answer(silent);
    });
    try {
        (m_services.writeHttp ? *m_services.writeHttp : m_services.http).send(request, answer);
    } catch (const std::exception &e) {
        platform::HttpResponse refused;
        refused.error = QString::fromUtf8(e.what());
        answer(refused);
    }
}

void SessionManagement::finishSend(const UpdateComponentRef &uc, quint64 attempt, const platform::HttpResponse &response,
                                   const QByteArray &sentWith)
{
    if (attempt != m_attempt || !uc->executing)
        return; // a late answer for an attempt already given up
    m_watchdog.stop();
    platform::Log &log = m_services.log;
    const WriteOutcome outcome = judgeWrite(response, *uc);
    if (outcome.verdict == WriteOutcome::Verdict::Superseded)
        return dropSuperseded(uc, *outcome.idTraslado, outcome.why, response.body);
    if (outcome.verdict == WriteOutcome::Verdict::Held)
        return refusedCredentials(uc, outcome.why, sentWith);
    if (outcome.verdict != WriteOutcome::Verdict::Accepted) {
        log.line(QStringLiteral("EQ EXECUTION ERROR : ") + outcome.why);
        uc->executing = false;
        if (uc->onError)
            runGuarded(log, QStringLiteral("EQ error callback for ") + uc->call, [&] { uc->onError(outcome.why); });
        m_refusalsInARow = outcome.verdict == WriteOutcome::Verdict::Refused ? m_refusalsInARow + 1 : 0;
        const bool setAside = setAsideIfRefusedForGood(uc, outcome.why);
        log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
        emit m_state.sendEnded(false, response.completed);
        if (setAside)
            sendNextAtOnce();
        else
            retryLater();
        return;
    }
    log.line(QStringLiteral("EQ EXECUTION OK : ") + platform::quotedAnswer(response.body));
    if (uc->onOk)
        runGuarded(log, QStringLiteral("EQ callback for ") + uc->call, [&] { uc->onOk(QString::fromUtf8(response.body)); });
    removeHead(uc);
    m_backoff.reset();
    log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
    m_state.setLastAccepted(m_services.clock.now());
    emit m_state.sendEnded(true, true);
    sendNextAtOnce();
}

void SessionManagement::removeHead(const UpdateComponentRef &uc)
{
    std::erase(_serialization.data, uc);
    _serialization.appendRemoval(uc.get());
    if (!_executionQueue.empty() && _executionQueue.front() == uc)
        _executionQueue.pop_front();
    m_refusalsInARow = 0;
    notePending();
    endTurnSoon();
}

void SessionManagement::endTurnSoon()
{
    if (m_turnEnd.active())
        return;
    auto watch = m_life.watch();
    m_turnEnd = m_services.scheduler.soon([this, watch] {
        if (!LifeToken::alive(watch))
            return;
        storeTurn();
        if (m_started)
            CheckExecutionQueue();
    });
}

void SessionManagement::storeTurn()
{
    m_turnEnd.stop();
    // The writes of one turn of the event loop reach the disk in one wait, or in one rewrite when
    // the file has grown far beyond what it still needs.
    if (_serialization.compactionDue() || !_serialization.whole()) {
        m_stored = _serialization.Save();
    } else if (_serialization.syncDue() && !_serialization.sync()) {
        m_services.log.line(QStringLiteral("EQ the writes of this change may not be on disk yet; they are sent all the same"));
    }
}

void SessionManagement::retryLater()
{
    auto watch = m_life.watch();
    _checkExecutionQueue = m_services.scheduler.once(m_backoff.afterFailure(m_services.clock.now()), [this, watch] {
        if (LifeToken::alive(watch))
            CheckExecutionQueue();
    });
}

void SessionManagement::sendNextAtOnce()
{
    if (m_dispatching) {
        // A client that answered within send(): going on here would nest one call per write.
        auto watch = m_life.watch();
        m_services.scheduler.soon([this, watch] {
            if (LifeToken::alive(watch))
                CheckExecutionQueue();
        });
        return;
    }
    m_dispatching = true;
    CheckExecutionQueue();
    m_dispatching = false;
}

} // namespace server
