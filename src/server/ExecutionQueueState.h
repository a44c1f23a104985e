#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>

namespace server {

// What a screen may show of the execution queue, as properties with change signals: the connection
// strip and the status chip follow these, never a copy of the queue.
class ExecutionQueueState : public QObject {
    Q_OBJECT
    // Writes waiting to be sent, the one in flight included.
    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)
    // Writes the service refused for good, kept in the refused-writes file for the hospital's IT.
    Q_PROPERTY(int refused READ refused NOTIFY refusedChanged)
    // Local time the service last accepted a write; invalid until it does in this run.
    Q_PROPERTY(QDateTime lastAccepted READ lastAccepted NOTIFY lastAcceptedChanged)
    // The service no longer takes the device's credentials (a 401): nothing is sent until a login
    // brings new ones, and nothing leaves the queue meanwhile.
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)
    // Writes and walk positions of the bearer's found damaged or missing in the queue's file and
    // set aside, not yet seen by the bearer.
    Q_PROPERTY(int unread READ unread NOTIFY unreadChanged)
public:
    int pending() const { return m_pending; }
    int refused() const { return m_refused; }
    QDateTime lastAccepted() const { return m_lastAccepted; }
    bool held() const { return m_held; }
    int unread() const { return m_unread; }

    void setPending(int pending)
    {
        if (pending == m_pending)
            return;
        m_pending = pending;
        emit pendingChanged(pending);
    }
    void setRefused(int refused)
    {
        if (refused == m_refused)
            return;
        m_refused = refused;
        emit refusedChanged(refused);
    }
    void setLastAccepted(const QDateTime &when)
    {
        m_lastAccepted = when;
        emit lastAcceptedChanged(when);
    }
    void setUnread(int unread)
    {
        if (unread == m_unread)
            return;
        m_unread = unread;
        emit unreadChanged(unread);
    }
    void setHeld(bool held)
    {
        if (held == m_held)
            return;
        m_held = held;
        emit heldChanged(held);
    }

signals:
    void pendingChanged(int pending);
    void refusedChanged(int refused);
    void lastAcceptedChanged(const QDateTime &when);
    void heldChanged(bool held);
    void unreadChanged(int unread);
    // After every send: accepted, or refused with an HTTP answer (answered), or no answer at all.
    void sendEnded(bool accepted, bool answered);
    // A write could not be made durable (the disk is full even with the queue's reserve given up):
    // it waits in memory only, and the bearer must be told at once.
    void notSaved(const QString &call);
    // The service answered a write of this transfer's state with 409 and its current record as
    // JSON (`body`): that write and every later queued write of the transfer's state have left
    // the queue, unsent. The screen walking the transfer must stop there.
    void superseded(qint32 idTraslado, const QByteArray &body);

private:
    int m_pending = 0;
    int m_refused = 0;
    QDateTime m_lastAccepted;
    bool m_held = false;
    int m_unread = 0;
};

} // namespace server
