#include "DeviceSession.h"
#include "QueueFile.h"
#include "SessionManagement.h"
#include "TransferStateWrite.h"
#include "HttpOutcome.h"
#include "platform/Log.h"
#include "store/Storage.h"

#include <algorithm>

// What the queue does with a write the service did not accept and that is not simply retried:
// refused for good, superseded by the service's newer truth, held for a new login, or never
// sendable at all.

namespace server {

namespace {
// Refusals in a row before a write is taken as refused for good.
constexpr int refusalsForGood = 3;
} // namespace

bool SessionManagement::keepRefused(const UpdateComponentRef &uc)
{
    // Kept first, durably; only then does the queue let it go, so a crash between the two saves
    // leaves the write in both files, never in neither.
    m_refused.data.push_back(uc);
    if (!m_refused.Save()) {
        m_refused.data.pop_back();
        m_services.log.line(QStringLiteral("EQ refused write %1 stays at the head: %2 cannot be written")
                                .arg(uc->call, m_storage.path(m_refused.file())));
        return false;
    }
    removeHead(uc);
    _serialization.sync();
    m_state.setRefused(int(m_refused.data.size()) + m_refusedUnreadable);
    return true;
}

bool SessionManagement::setAsideIfRefusedForGood(const UpdateComponentRef &uc, const QString &why)
{
    if (m_refusalsInARow < refusalsForGood || !keepRefused(uc))
        return false;
    m_services.log.line(QStringLiteral("EQ EXECUTION REFUSED : %1 %2 refused %3 times in a row (%4); moved to %5")
                            .arg(uc->method, uc->call)
                            .arg(refusalsForGood)
                            .arg(why, m_storage.path(m_refused.file())));
    return true;
}

void SessionManagement::setAsideUnwritable(const UpdateComponentRef &uc, const QString &why)
{
    platform::Log &log = m_services.log;
    const QByteArray line = queuefile::encodeItem(*uc, 0, m_storage.cipher()).chopped(1);
    if (!m_storage.keepAside(_serialization.file(), line)) {
        uc->executing = false;
        log.line(QStringLiteral("EQ write %1 %2 cannot be sent (%3) and cannot be kept aside; it stays").arg(uc->method, uc->call, why));
        retryLater();
        return;
    }
    removeHead(uc);
    log.line(QStringLiteral("EQ write %1 %2 set aside, never sent (%3); kept in %4.corrupt")
                 .arg(uc->method, uc->call, why, m_storage.path(_serialization.file())));
    noteUnreadable(1, 0);
    sendNextAtOnce();
}

void SessionManagement::dropSuperseded(const UpdateComponentRef &uc, qint32 idTraslado, const QString &why,
                                       const QByteArray &body)
{
    platform::Log &log = m_services.log;
    log.line(QStringLiteral("EQ EXECUTION ERROR : ") + why);
    uc->executing = false;
    if (uc->onError)
        runGuarded(log, QStringLiteral("EQ error callback for ") + uc->call, [&] { uc->onError(why); });
    // The head and every later write of the same transfer's state: sent after the service's
    // newer state, each would undo it again.
    std::vector<UpdateComponentRef> dropped;
    for (const UpdateComponentRef &item : _serialization.data)
        if (item == uc || transferStateOf(*item) == idTraslado)
            dropped.push_back(item);
    const auto isDropped = [&dropped](const UpdateComponentRef &item) {
        return std::find(dropped.begin(), dropped.end(), item) != dropped.end();
    };
    std::erase_if(_serialization.data, isDropped);
    std::erase_if(_executionQueue, isDropped);
    // Not synced: a mark lost to a crash sends a write again, and it meets 409 again.
    for (const UpdateComponentRef &item : dropped)
        _serialization.appendRemoval(item.get());
    // The walk the service no longer lets go on has no place to resume at.
    if (_serialization.positions.count(idTraslado))
        _serialization.appendPosition(idTraslado, {});
    m_refusalsInARow = 0;
    m_backoff.reset();
    notePending();
    endTurnSoon();
    for (const UpdateComponentRef &item : dropped)
        log.line(QStringLiteral("EQ EXECUTION SUPERSEDED : %1 %2 dropped, never %3: the service holds a newer state of transfer %4")
                     .arg(item->method, item->call, item == uc ? QStringLiteral("accepted (HTTP status 409)") : QStringLiteral("sent"))
                     .arg(idTraslado));
    log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
    emit m_state.sendEnded(false, true);
    emit m_state.superseded(idTraslado, body);
    sendNextAtOnce();
}

void SessionManagement::refusedCredentials(const UpdateComponentRef &uc, const QString &why, const QByteArray &sentWith)
{
    auto *device = DeviceSession::Instance();
    if (!device)
        return hold(uc, why);
    platform::Log &log = m_services.log;
    if (sentWith != device->authorizationFor(uc->author)) {
        // A login traded the token while the write was on its way: it goes again, with the new one.
        log.line(QStringLiteral("EQ EXECUTION ERROR : %1; the device holds a newer token for it, sent again").arg(why));
        uc->executing = false;
        log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
        emit m_state.sendEnded(false, true);
        return sendNextAtOnce();
    }
    if (!device->earlierBearer(uc->author))
        return hold(uc, why);
    // The bearer at the phone now is not held up behind writes no token of theirs can send.
    log.line(QStringLiteral("EQ EXECUTION ERROR : ") + why);
    uc->executing = false;
    if (uc->onError)
        runGuarded(log, QStringLiteral("EQ error callback for ") + uc->call, [&] { uc->onError(why); });
    m_refusalsInARow = 0;
    const bool kept = keepRefused(uc);
    if (kept)
        log.line(QStringLiteral("EQ EXECUTION REFUSED : %1 %2 of bearer %3, queued before bearer %4 logged in here: the "
                                "service no longer takes bearer %3's token (%5); moved to %6")
                     .arg(uc->method, uc->call)
                     .arg(uc->author)
                     .arg(device->bearer())
                     .arg(why, m_storage.path(m_refused.file())));
    log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
    emit m_state.sendEnded(false, true);
    kept ? sendNextAtOnce() : retryLater();
}

void SessionManagement::hold(const UpdateComponentRef &uc, const QString &why)
{
    platform::Log &log = m_services.log;
    log.line(QStringLiteral("EQ EXECUTION ERROR : ") + why);
    uc->executing = false;
    if (uc->onError)
        runGuarded(log, QStringLiteral("EQ error callback for ") + uc->call, [&] { uc->onError(why); });
    m_refusalsInARow = 0; // the write itself was never judged
    _checkExecutionQueue.stop();
    log.line(QStringLiteral("EQ EXECUTION HELD : the service no longer takes this device's credentials; %1 write(s) wait "
                            "for a new login")
                 .arg(_serialization.data.size()));
    log.line(QStringLiteral("EQ EXECUTION LIBERADO"));
    m_state.setHeld(true);
    emit m_state.sendEnded(false, true);
}

void SessionManagement::resumeAfterLogin()
{
    if (!m_state.held())
        return;
    m_services.log.line(QStringLiteral("EQ sending again after a new login; %1 write(s) wait").arg(_serialization.data.size()));
    m_state.setHeld(false);
    if (m_started)
        sendNextAtOnce();
}

} // namespace server
