/*
 * Records a close request, then in Quit mode queues QCoreApplication::quit() if an application
 * instance exists.
 */
#include "platform/AppCloser.h"

#include <QCoreApplication>

namespace platform {

void QtAppCloser::close()
{
    m_requested = true;
    if (m_mode == Mode::Quit && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

} // namespace platform
