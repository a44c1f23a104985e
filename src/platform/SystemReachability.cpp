#include "platform/Reachability.h"

#include <QNetworkInformation>

namespace platform {

SystemReachability::SystemReachability()
{
    // The backend is process-wide; loading again when one is loaded is harmless.
    auto *info = QNetworkInformation::instance();
    if (info && info->supports(QNetworkInformation::Feature::Reachability))
        return;
    if (!QNetworkInformation::loadDefaultBackend()
        || !QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability))
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

bool SystemReachability::reachable() const
{
    // Only a backend that knows the device is disconnected says no: a machine without one (or a
    // backend that cannot tell) must still try the server.
    const auto *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace platform
