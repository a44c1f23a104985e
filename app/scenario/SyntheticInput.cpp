/*
 * Builds mouse and key events and hands them straight to a window with sendEvent, which returns
 * once they are handled, so a press is dealt with before its release is sent. Of these functions
 * only waitFor runs the event loop itself.
 */
#include "SyntheticInput.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace scenario {
namespace {

QString textOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

} // namespace

void tapAt(QWindow *window, QPointF pos)
{
    // Made-up time shared by all windows: with an interval of 400, presses are stamped 401, 802
    // and so on, however quickly the calls follow.
    static quint64 stamp = 0;
    stamp += quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    const QPointF global = window->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(stamp);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(stamp + 1);
    QCoreApplication::sendEvent(window, &release);
}

void pressKey(QWindow *window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, textOf(key));
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, textOf(key));
    QCoreApplication::sendEvent(window, &release);
}

void typeCharacter(QWindow *window, QChar c)
{
    const QChar upper = c.toUpper();
    // Qt's codes for these keys equal upper-case ASCII: 'a' gives Key_A without Shift, 'A' gives
    // it with Shift, and 'é' gives Key_unknown but keeps its text.
    const auto key = upper.unicode() >= 0x20 && upper.unicode() < 0x7f ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
    const auto modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
    QCoreApplication::sendEvent(window, &release);
}

void waitFor(int ms)
{
    QEventLoop loop;
    // The timer can fire only inside exec, so the quit is not lost even at 0 ms. Other handlers
    // run meanwhile and may delete items the caller still points to.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace scenario
