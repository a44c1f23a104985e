#pragma once

#include <QObject>

namespace server {

// What a screen may show of the execution queue, as properties with change signals.
class ExecutionQueueState : public QObject {
    Q_OBJECT
    // Writes the service refused for good, kept in the refused-writes file for the hospital's IT.
    Q_PROPERTY(int refused READ refused NOTIFY refusedChanged)
public:
    int refused() const { return m_refused; }
    void setRefused(int refused)
    {
        if (refused == m_refused)
            return;
        m_refused = refused;
        emit refusedChanged(refused);
    }

signals:
    void refusedChanged(int refused);

private:
    int m_refused = 0;
};

} // namespace server
