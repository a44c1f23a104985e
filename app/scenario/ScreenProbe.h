#pragma once

// What the scenario runner needs of the drawn screen: the Qt Quick item that draws an element
// (it carries the element's path as objectName) and a finger's press on it.

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace scenario {

QQuickItem *findDrawnItem(QQuickWindow *window, const QString &path);

// What a finger scrolls to: the whole item, or its first or last line.
enum class ScrollTo { Item, Start, End };
// Scrolls every scroll view that holds the item (nearest first) as far as needed, as a finger would;
// false when none holds it.
bool scrollTo(QQuickItem *item, ScrollTo target);
// Why the item (or only its last line, for End) is not on screen: outside the window, or outside
// the viewport of a scroll view that holds it; empty when it is in view.
QString notInView(QQuickWindow *window, QQuickItem *item, ScrollTo part);
// Why the item cannot be pressed where a finger would, or empty after the press was sent.
QString pressItem(QQuickWindow *window, QQuickItem *item);

} // namespace scenario
