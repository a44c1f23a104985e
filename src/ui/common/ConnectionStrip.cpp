/*
 * Sums up the write queue and the connection in one line of text, an icon and a background colour.
 * Changes signalled by the queue or the connectivity lead to update, which reads the values
 * afresh, lists the conditions that hold in the text, and picks the single most urgent one as the
 * state that decides the look. The strip keeps references to the queue, the connectivity and the
 * clock, so they must outlive it.
 */
#include "ui/common/ConnectionStrip.h"

#include "platform/Clock.h"
#include "server/Connectivity.h"
#include "server/ExecutionQueueState.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"

namespace {

struct Look {
    const char *sprite;
    QColor background;
    QColor text;
};

// Each background carries white or dark text at 4.5:1 or more.
Look lookOf(ConnectionStrip::State state)
{
    switch (state) {
    case ConnectionStrip::State::Offline: return {"nube_off", QColor(0x37, 0x47, 0x4F), Qt::white};
    // Held and Unread share the look of Refused; the text and state() tell them apart.
    case ConnectionStrip::State::Held:
    case ConnectionStrip::State::Unread: return {"error", QColor(0xB3, 0x26, 0x1E), Qt::white};
    case ConnectionStrip::State::Pending: return {"sincronizar", QColor(0x8A, 0x4B, 0x00), Qt::white};
    case ConnectionStrip::State::Refused: return {"error", QColor(0xB3, 0x26, 0x1E), Qt::white};
    case ConnectionStrip::State::Sent: break;
    }
    return {"nube_ok", QColor(0xE6, 0xEE, 0xF0), QColor(0x1D, 0x2A, 0x30)};
}

QString counted(int n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

ConnectionStrip::ConnectionStrip(kit::Registry &registry, const server::ExecutionQueueState &queue,
                                 const server::Connectivity &connectivity, const platform::Clock &clock)
    : kit::Element(QStringLiteral("ConnectionStrip")), m_registry(registry), m_queue(queue),
      m_connectivity(connectivity), m_clock(clock)
{
    // Both children must exist before the first update, which writes to them.
    imgConexion = add<kit::Image>(QStringLiteral("imgConexion"));
    lblConexion = add<kit::Label>(QStringLiteral("lblConexion"));
    using Queue = server::ExecutionQueueState;
    connect(&queue, &Queue::pendingChanged, this, &ConnectionStrip::update);
    connect(&queue, &Queue::refusedChanged, this, &ConnectionStrip::update);
    connect(&queue, &Queue::lastAcceptedChanged, this, &ConnectionStrip::update);
    connect(&queue, &Queue::heldChanged, this, &ConnectionStrip::update);
    connect(&queue, &Queue::unreadChanged, this, &ConnectionStrip::update);
    connect(&connectivity, &server::Connectivity::onlineChanged, this, &ConnectionStrip::update);
    // The signals only tell of changes, so this first call shows the queue as it already stands.
    update();
    m_registry.registerRoot(*this);
}

// The root leaves the registry by itself when it is destroyed.
ConnectionStrip::~ConnectionStrip() = default;

QString ConnectionStrip::state() const
{
    switch (m_state) {
    case State::Offline: return QStringLiteral("offline");
    case State::Held: return QStringLiteral("held");
    case State::Unread: return QStringLiteral("unread");
    case State::Pending: return QStringLiteral("pending");
    case State::Refused: return QStringLiteral("refused");
    case State::Sent: break;
    }
    return QStringLiteral("sent");
}

QString ConnectionStrip::acceptedAt() const
{
    const QDateTime when = m_queue.lastAccepted();
    if (!when.isValid())
        return {};
    // A time of today stands alone, as 16:40; for another day the date comes first, as 03/05
    // 16:40.
    const bool today = when.date() == m_clock.now().date();
    return QLatin1Char(' ') + when.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("dd/MM HH:mm"));
}

void ConnectionStrip::update()
{
    const int pending = m_queue.pending();
    const int refused = m_queue.refused();
    const int unread = m_queue.unread();
    QStringList parts;
    if (!m_connectivity.online())
        parts << QStringLiteral("Sin conexión");
    // The one state only the bearer can end: first after the network's.
    if (m_queue.held())
        parts << QStringLiteral("Vuelva a ingresar");
    if (unread > 0)
        parts << (unread == 1 ? QStringLiteral("1 cambio no se pudo leer") : QStringLiteral("%1 cambios no se pudieron leer").arg(unread));
    if (pending > 0)
        parts << counted(pending, QStringLiteral("cambio sin enviar"), QStringLiteral("cambios sin enviar"));
    if (refused > 0)
        parts << counted(refused, QStringLiteral("cambio rechazado"), QStringLiteral("cambios rechazados"));
    if (parts.isEmpty())
        parts << QStringLiteral("Todo enviado") + acceptedAt();

    // The tests run in the same order as the parts above, so the first part names the state.
    // Offline with 3 writes pending and 1 refused reads "Sin conexión · 3 cambios sin enviar · 1
    // cambio rechazado", and the state is Offline.
    const State state = !m_connectivity.online() ? State::Offline
                      : m_queue.held()           ? State::Held
                      : unread > 0               ? State::Unread
                      : pending > 0              ? State::Pending
                      : refused > 0              ? State::Refused
                                                 : State::Sent;
    const Look look = lookOf(state);
    lblConexion->setText(parts.join(QStringLiteral(" · ")));
    lblConexion->setColor(look.text);
    imgConexion->setSprite(QString::fromLatin1(look.sprite));
    imgConexion->setColor(look.background);
    // The label, the image and m_state are all set before the signal, so a listener finds them in
    // agreement. An unchanged state emits nothing, even when the text has changed.
    if (std::exchange(m_state, state) != state)
        emit stateChanged();
}
