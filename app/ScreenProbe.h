#pragma once

// What the scenario runner needs of the drawn screen: the Qt Quick item that draws an element
// (it carries the element's path as objectName) and a finger's press on it.

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace app {

QQuickItem *findDrawnItem(QQuickWindow *window, const QString &path);
// Why the item cannot be pressed where a finger would, or empty after the press was sent.
QString pressItem(QQuickWindow *window, QQuickItem *item);

} // namespace app
