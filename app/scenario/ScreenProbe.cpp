/*
 * Looks up items by objectName in a window's item tree, moves the viewports around them and taps
 * their centre. The steps share no state: pressItem neither scrolls nor asks notInView, so a
 * caller wanting the whole item in view does both first. scrollTo and notInView take their target
 * from partOf and walk the same parent chain, so they agree on which part has to be seen.
 */
#include "ScreenProbe.h"
#include "SyntheticInput.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace scenario {
namespace {

// Depth first, an item before its children, so of nested items with the same name the outermost is
// returned. Hidden items are found too; notInView and pressItem turn those down.
QQuickItem *search(QQuickItem *item, const QString &path)
{
    if (item->objectName() == path)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = search(child, path))
            return found;
    return nullptr;
}

bool isScrollView(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// The part of the item that must be seen, in the item's own coordinates: an end is one body line.
QRectF partOf(const QQuickItem *item, ScrollTo part)
{
    constexpr qreal line = 20;
    const QRectF whole(0, 0, item->width(), item->height());
    switch (part) {
    // An item shorter than a line is taken whole: at height 12 both ends give 0 to 12, while at
    // height 100 the end gives 80 to 100.
    case ScrollTo::Start: return QRectF(0, 0, whole.width(), std::min(line, whole.height()));
    case ScrollTo::End: return QRectF(0, std::max<qreal>(0, whole.height() - line), whole.width(), std::min(line, whole.height()));
    case ScrollTo::Item: break;
    }
    return whole;
}

} // namespace

bool scrollTo(QQuickItem *item, ScrollTo target)
{
    // Preparing a frame settles the layouts still waiting for one; aimed before that, the scroll
    // would go to where the item was, not where it is about to be drawn.
    if (QQuickWindow *window = item->window())
        window->grabWindow();
    bool held = false;
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!isScrollView(view))
            continue;
        held = true;
        // Mapped afresh for each view, because scrolling an inner view has already moved the item
        // within the outer ones.
        const QRectF want = item->mapRectToItem(view, partOf(item, target));
        const qreal y = view->property("contentY").toReal();
        const qreal top = view->property("originY").toReal();
        // The max keeps bottom from falling below top when the content is shorter than the view,
        // as std::clamp requires.
        const qreal bottom = top + std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
        qreal delta = 0;
        if (want.bottom() > view->height())
            delta = want.bottom() - view->height();
        // The top wins over the bottom: in a view 400 high, a target from 100 to 700 first gets
        // delta 300, which would put its top at -200, so delta becomes 100.
        if (want.top() - delta < 0 || target == ScrollTo::Start)
            delta = want.top();
        view->setProperty("contentY", std::clamp(y + delta, top, bottom));
    }
    return held;
}

QString notInView(QQuickWindow *window, QQuickItem *item, ScrollTo part)
{
    if (!item->isVisible())
        return QStringLiteral("its item is not visible");
    const QRectF local = partOf(item, part);
    const auto inside = [](const QRectF &inner, const QRectF &outer) {
        constexpr qreal slack = 0.5; // rounding of fractional layouts
        return inner.adjusted(slack, slack, -slack, -slack).intersected(outer) == inner.adjusted(slack, slack, -slack, -slack);
    };
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem())
        if (isScrollView(view) && !inside(item->mapRectToItem(view, local), QRectF(0, 0, view->width(), view->height())))
            return QStringLiteral("it lies outside the viewport of a scroll view%1 (scroll it)")
                .arg(view->objectName().isEmpty() ? QString() : QLatin1Char(' ') + view->objectName());
    const QRectF onScreen = item->mapRectToScene(local);
    if (!inside(onScreen, QRectF(0, 0, window->width(), window->height())))
        return QStringLiteral("it lies outside the window at (%1, %2, %3x%4)")
            .arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height());
    return {};
}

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
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QRectF screen(QPointF(0, 0), QSizeF(window->width(), window->height()));
    if (!screen.contains(centre))
        return QStringLiteral("its item lies outside the window at (%1, %2)").arg(centre.x()).arg(centre.y());
    // Sent to the window, not to the item: an empty result means the tap went out, though
    // something drawn above may take it.
    tapAt(window, centre.toPoint());
    return {};
}

} // namespace scenario
