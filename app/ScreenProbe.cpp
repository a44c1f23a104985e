/*
 * Finds Qt Quick items by objectName under a window's content item and sends a left click to the
 * centre of one. The lookup also returns hidden or empty items; pressItem turns those away with a
 * reason before an event is sent.
 */
#include "ScreenProbe.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace app {
namespace {

QQuickItem *search(QQuickItem *item, const QString &path)
{
    if (item->objectName() == path)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = search(child, path))
            return found;
    return nullptr;
}

} // namespace

QQuickItem *findDrawnItem(QQuickWindow *window, const QString &path)
{
    return window ? search(window->contentItem(), path) : nullptr;
}

QString pressItem(QQuickWindow *window, QQuickItem *item)
{
    if (!item->isVisible())
        return QStringLiteral("its item is not visible on screen");
    if (item->width() <= 0 || item->height() <= 0)
        return QStringLiteral("its item has no size on screen");
    // Only the centre has to be inside: an unscaled 100x40 item at (300, 10) in a window 360 wide
    // is pressed at (350, 30).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QRectF screen(QPointF(0, 0), QSizeF(window->width(), window->height()));
    if (!screen.contains(centre))
        return QStringLiteral("its item lies outside the window at (%1, %2)").arg(centre.x()).arg(centre.y());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return {};
}

} // namespace app
