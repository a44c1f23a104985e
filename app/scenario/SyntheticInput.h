#pragma once

// A finger's tap, a key and a wait, as the scenario runner plays them: plain Qt events sent to the
// window, so the application needs no test library at start-up.

#include <QPointF>
#include <QChar>
#include <Qt>

class QWindow;

namespace scenario {

// A press and release of the left button at `pos` (window coordinates); each tap is stamped far
// enough after the last that no two taps read as a double tap.
void tapAt(QWindow *window, QPointF pos);
// A press and release of `key`, delivered to the window's focused item.
void pressKey(QWindow *window, Qt::Key key);
// A press and release of the key that types `c`, as a keyboard (or a scanner acting as one) sends it.
void typeCharacter(QWindow *window, QChar c);
// Runs the event loop for `ms` milliseconds (timers fire, frames are drawn).
void waitFor(int ms);

} // namespace scenario
