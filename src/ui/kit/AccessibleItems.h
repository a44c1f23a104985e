#pragma once

#include <QList>

class QAccessibleInterface;
class QQuickItem;
class QQuickWindow;

// The pieces of Accessibility.h: which drawn items a screen reader meets, and the interfaces of
// the items Qt Quick's own would tell wrong.
namespace kit::access {

// The items a reader meets at the top of the window, in paint order: in each shown branch the
// nearest item Qt Quick makes accessible, unless a layer drawn after it covers it (an item with
// `coversBelow: true` over its middle; the layer's own items come after it and stay).
QList<QQuickItem *> reachable(QQuickWindow &window);

// A button (a Qt Quick Controls Button, or an item that declares `pressable`), which says when it
// cannot be pressed; or a panel read as one item (SpokenPanel.qml: a card, the connection strip),
// whose children are its buttons alone. None for any other item: Qt Quick's own serves it.
// Decided by the item's type, not its role: Qt asks while the item is still being made, before
// its role is set, and keeps the answer.
QAccessibleInterface *interfaceFor(QQuickItem *item);

} // namespace kit::access
