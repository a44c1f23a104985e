#pragma once

#include <QObject>

namespace server {

// Whether the hospital service can be reached, as far as the device knows: the device has a
// network, and the last word from the service was an answer. Probes say so either way; a queued
// write only when it is accepted or gets no answer at all, since a service that refuses writes
// still answers.
class Connectivity : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

public:
    bool online() const { return m_reachable && m_answering; }
    bool serviceAnswering() const { return m_answering; }

    void setReachable(bool reachable);
    void noteProbe(bool answered);
    void noteWrite(bool accepted, bool answered);

signals:
    void onlineChanged(bool online);
    // After every probe of the service: whether it answered.
    void probed(bool answered);

private:
    void update(bool reachable, bool answering);

    // Until the device knows otherwise it counts as online: nothing is shown as lost on a guess.
    bool m_reachable = true;
    bool m_answering = true;
};

} // namespace server
