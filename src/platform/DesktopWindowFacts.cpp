#include "platform/WindowFacts.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScreen>
#include <QWindow>
#include <cmath>

// On Android the keyboard height is the screen height minus the height of the rectangle that
// getWindowVisibleDisplayFrame fills for the root view of the current activity (reached through
// QJniObject), and the screen size that of the activity's display.

namespace platform {

namespace {

QSize inPixels(QSize logical, qreal ratio)
{
    return QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

} // namespace

QSize DesktopWindowFacts::screenSize() const
{
    if (m_size)
        return *m_size;
    if (m_window)
        return inPixels(m_window->size(), m_window->devicePixelRatio());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (m_expected)
        return inPixels(*m_expected, screen ? screen->devicePixelRatio() : 1.0);
    if (screen)
        return inPixels(screen->size(), screen->devicePixelRatio());
    return QSize();
}

int DesktopWindowFacts::keyboardHeight() const
{
    if (m_keyboard)
        return std::max(0, *m_keyboard);
    const QInputMethod *input = QGuiApplication::inputMethod();
    if (!input || !input->isVisible())
        return 0;
    const qreal ratio = m_window ? m_window->devicePixelRatio() : qGuiApp->devicePixelRatio();
    return std::max(0, int(std::lround(input->keyboardRectangle().height() * ratio)));
}

} // namespace platform
