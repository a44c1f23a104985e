#include "platform/Reachability.h"

#include <QNetworkInformation>
#include <QTimer>

namespace platform {

SystemReachability::SystemReachability(int loadDelayMs) : m_load(std::make_unique<QTimer>())
{
    // Loading the backend takes a while and brings in its libraries (NetworkManager over D-Bus on
    // a desktop); the start-up probe does not need it, as no backend counts as reachable.
    m_load->setSingleShot(true);
    QObject::connect(m_load.get(), &QTimer::timeout, m_load.get(), [this] { loadBackend(); });
    m_load->start(loadDelayMs);
}

SystemReachability::~SystemReachability() = default;

void SystemReachability::loadBackend()
{
    m_load->stop();
    // The backend is process-wide; loading again when one is loaded is harmless.
    auto *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) {
        if (!QNetworkInformation::loadDefaultBackend()
            || !QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability))
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        info = QNetworkInformation::instance();
    }
    if (!info)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this, &Reachability::changed, Qt::UniqueConnection);
    emit changed(); // the backend may already know more than "reachable"
}

bool SystemReachability::reachable() const
{
    // Only a backend that knows the device is disconnected says no: a machine without one (or a
    // backend that cannot tell, or one not loaded yet) must still try the server.
    const auto *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace platform
