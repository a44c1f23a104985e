#pragma once

#include "ui/kit/Element.h"

#include <QColor>

namespace kit {
class Registry;
class Label;
class Image;
} // namespace kit
namespace platform {
class Clock;
}
namespace server {
class ExecutionQueueState;
class Connectivity;
} // namespace server

// The connection and sync strip that every screen of a logged-in bearer shows, "ConnectionStrip":
// offline ("Sin conexión"), writes waiting in the execution queue ("3 cambios sin enviar"), writes
// the service refused for good, writes held until the bearer logs in again ("Vuelva a ingresar"),
// changes found damaged on the phone and not yet seen by the bearer ("2 cambios no se pudieron leer"),
// or, with nothing waiting, when the last write was accepted
// ("Todo enviado 16:40"). It follows the queue's and the connectivity's own signals.
class ConnectionStrip : public kit::Element {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    // "offline", "held", "unread", "pending", "refused" or "sent", most urgent first.
    enum class State { Offline, Held, Unread, Pending, Refused, Sent };

    ConnectionStrip(kit::Registry &registry, const server::ExecutionQueueState &queue,
                    const server::Connectivity &connectivity, const platform::Clock &clock);
    ~ConnectionStrip() override;
    QString kind() const override { return QStringLiteral("ConnectionStrip"); }

    QString state() const;
    kit::Label *lblConexion = nullptr;
    kit::Image *imgConexion = nullptr; // its colour is the strip's background

signals:
    void stateChanged();

private:
    void update();
    QString acceptedAt() const;

    kit::Registry &m_registry;
    const server::ExecutionQueueState &m_queue;
    const server::Connectivity &m_connectivity;
    const platform::Clock &m_clock;
    State m_state = State::Sent;
};
