/*
 * Turns a push status into the fixed text of its enumerator's name.
 */
#include "platform/PushClient.h"

namespace platform {

QString name(PushStatus status)
{
    switch (status) {
    case PushStatus::Available: return QStringLiteral("Available");
    case PushStatus::UnavailableDisabled: return QStringLiteral("UnavailableDisabled");
    case PushStatus::UnavailableInvalid: return QStringLiteral("UnavailableInvalid");
    case PushStatus::UnavailableMissing: return QStringLiteral("UnavailableMissing");
    case PushStatus::UnavailablePermission: return QStringLiteral("UnavailablePermission");
    case PushStatus::UnavailableUpdating: return QStringLiteral("UnavailableUpdating");
    case PushStatus::UnavailableUpdaterequired: return QStringLiteral("UnavailableUpdaterequired");
    // Leaves the switch to share the final return with any value outside the enumeration. Without
    // a default label, compilers can warn when a new enumerator has no case here.
    case PushStatus::UnavailableOther: break;
    }
    return QStringLiteral("UnavailableOther");
}

} // namespace platform
