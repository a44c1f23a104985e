/*
 * Two counts, changes not read back and refused writes not read back, live in memory and in a
 * small text file that is rewritten whole on each change. Loading must come before adding, since
 * the new totals are built on those in memory and replace the file's. Walk positions go through
 * the queue's own storage instead, and the last two methods only shorten a retry wait that has
 * grown.
 */
#include "SessionManagement.h"
#include "platform/Log.h"
#include "store/Storage.h"

// What the queue keeps besides its writes: the count of the bearer's changes that could not be
// read back until the bearer has seen it, the walk positions, and what brings a long retry wait
// back to the short one.

namespace server {

namespace {
const QString noticesFile = QStringLiteral("/queuenotices.dat");
} // namespace

void SessionManagement::loadNotices()
{
    const std::optional<QByteArray> bytes = m_storage.read(noticesFile);
    if (!bytes)
        return;
    // Counts are assigned, not added, so loading twice does not double them.
    int unread = 0;
    bool readable = true;
    for (const QByteArray &line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool ok = fields.size() == 2;
        const int n = ok ? fields[1].toInt(&ok) : 0;
        // The text ends in a newline, so the split yields an empty last piece; it must not count
        // as damage.
        if (line.isEmpty())
            continue;
        // A bad line is skipped alone: with "unread x" and "refused 2", unread becomes 0 and the 2
        // is kept.
        if (!ok || n < 0 || (fields[0] != "unread" && fields[0] != "refused")) {
            readable = false;
            continue;
        }
        (fields[0] == "unread" ? unread : m_refusedUnreadable) = n;
    }
    if (!readable)
        m_services.log.line(QStringLiteral("EQ %1 is damaged; what it still tells is kept").arg(m_storage.path(noticesFile)));
    m_state.setUnread(unread);
}

void SessionManagement::noteUnreadable(int queued, int refused)
{
    if (queued <= 0 && refused <= 0)
        return;
    // A negative argument counts as zero, so neither total can shrink here.
    const int unread = m_state.unread() + std::max(queued, 0);
    m_refusedUnreadable += std::max(refused, 0);
    const QByteArray text = "unread " + QByteArray::number(unread) + "\nrefused " + QByteArray::number(m_refusedUnreadable) + '\n';
    // A failed write does not stop the update below: the counts still show in this run.
    if (!m_storage.replace(noticesFile, text))
        m_services.log.line(QStringLiteral("EQ the count of changes that could not be read is not kept on disk"));
    m_services.log.line(QStringLiteral("EQ %1 change(s) of the bearer's could not be read back and will not be sent%2")
                            .arg(queued)
                            .arg(refused > 0 ? QStringLiteral("; %1 refused write(s) could not be read").arg(refused) : QString()));
    m_state.setUnread(unread);
    // The total shown joins both kinds: 3 readable refused writes and 2 unreadable ones give 5.
    m_state.setRefused(int(m_refused.data.size()) + m_refusedUnreadable);
}

void SessionManagement::noteSetAsideWhole(const QByteArray &queueFile, const QByteArray &refusedFile)
{
    // The key no longer opens them: their lines are counted, not read. A write marked gone
    // ("D <n>") had been sent.
    const auto writes = [](const QByteArray &bytes) {
        int n = 0;
        // Two "Q " lines and one "D " line give 1; position lines and the header count nothing.
        for (const QByteArray &line : bytes.split('\n'))
            n += line.startsWith("Q ") ? 1 : line.startsWith("D ") ? -1 : 0;
        return std::max(n, 0);
    };
    loadNotices();
    noteUnreadable(writes(queueFile), writes(refusedFile));
}

void SessionManagement::acknowledgeUnread()
{
    if (m_state.unread() == 0)
        return;
    // The refused count is written back too, because replacing the file would otherwise lose it.
    const QByteArray text = "unread 0\nrefused " + QByteArray::number(m_refusedUnreadable) + '\n';
    m_storage.replace(noticesFile, text);
    m_services.log.line(QStringLiteral("EQ the bearer has seen that %1 change(s) could not be read").arg(m_state.unread()));
    m_state.setUnread(0);
}

void SessionManagement::setWalkPosition(qint32 idTraslado, const QByteArray &record)
{
    loadPending();
    const auto found = _serialization.positions.find(idTraslado);
    // An empty record means no position, so clearing an unknown transfer, like repeating a stored
    // record, writes nothing.
    if (found == _serialization.positions.end() ? record.isEmpty() : found->second == record)
        return;
    if (!_serialization.appendPosition(idTraslado, record))
        m_services.log.line(QStringLiteral("EQ the walk position of transfer %1 is kept in memory only until the next save").arg(idTraslado));
    endTurnSoon();
}

QByteArray SessionManagement::walkPosition(qint32 idTraslado)
{
    loadPending();
    const auto found = _serialization.positions.find(idTraslado);
    return found == _serialization.positions.end() ? QByteArray() : found->second;
}

void SessionManagement::bearerActed()
{
    if (!m_backoff.backingOff())
        return;
    m_backoff.reset();
    // A retry waiting far out is brought forward to the short wait.
    if (_checkExecutionQueue.active())
        retryLater();
}

void SessionManagement::networkChanged()
{
    // Tested before bearerActed(), which resets the backoff.
    if (m_backoff.backingOff())
        m_services.log.line(QStringLiteral("EQ the network changed: the retry wait starts short again"));
    bearerActed();
}

} // namespace server
