/*
 * Turns each vibration request into a log line giving its length in milliseconds.
 */
#include "platform/Vibrator.h"

#include "platform/Log.h"

namespace platform {

void DesktopVibrator::vibrate(std::chrono::milliseconds duration)
{
    m_log.line(QStringLiteral("Vibration: %1 ms").arg(duration.count()));
}

} // namespace platform
