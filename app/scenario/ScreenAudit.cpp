#include "ScreenAudit.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace scenario {
namespace {

constexpr double textContrast = 4.5;
constexpr double graphicContrast = 3.0;
constexpr qreal slack = 1.0; // layouts place items on fractional pixels

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

QRectF sceneRect(const QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

QRectF boundsOf(const QQuickItem *item)
{
    return sceneRect(item, QRectF(0, 0, item->width(), item->height()));
}

bool isText(const QQuickItem *item) { return item->inherits("QQuickText"); }
bool isScrollView(const QQuickItem *item) { return item->inherits("QQuickFlickable"); }

double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// A painter that hides what lies under it: a plain rectangle of a solid colour.
bool isOpaque(const QQuickItem *item)
{
    if (!item->inherits("QQuickRectangle") || effectiveOpacity(item) < 0.98)
        return false;
    return item->property("color").value<QColor>().alphaF() >= 0.98;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p == ancestor)
            return true;
    return false;
}

// A scroll view that holds the item and can move: what it cuts off is a finger's swipe away.
bool scrollsAncestor(const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (isScrollView(p) && (p->property("contentHeight").toReal() > p->height() + slack
                                || p->property("contentWidth").toReal() > p->width() + slack))
            return true;
    return false;
}

// What can be seen of a rectangle of the item: inside every clipping parent and the window.
QRectF visiblePart(const QQuickItem *item, const QRectF &local, const QQuickWindow *window)
{
    QRectF r = sceneRect(item, local);
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->clip())
            r &= boundsOf(p);
    return r & QRectF(0, 0, window->width(), window->height());
}

// Items in the order they are drawn: children by z, those below zero before their parent.
void inPaintOrder(QQuickItem *item, std::vector<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() <= 0.01)
        return;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *c : children)
        if (c->z() < 0)
            inPaintOrder(c, out);
    out.push_back(item);
    for (QQuickItem *c : children)
        if (c->z() >= 0)
            inPaintOrder(c, out);
}

// Where a text's glyphs are, in its own coordinates: its content box placed by padding and alignment.
QRectF glyphBox(const QQuickItem *t)
{
    const qreal left = t->property("leftPadding").toReal(), right = t->property("rightPadding").toReal();
    const qreal top = t->property("topPadding").toReal(), bottom = t->property("bottomPadding").toReal();
    // The content size can lag a font change by a frame; the implicit size, taken at once, is the
    // text's natural size and no smaller than what is drawn.
    const qreal w = std::min(t->property("contentWidth").toReal(), t->implicitWidth() - left - right);
    const qreal h = std::min(t->property("contentHeight").toReal(), t->implicitHeight() - top - bottom);
    const qreal room = t->width() - left - right, height = t->height() - top - bottom;
    const int h_align = t->property("effectiveHorizontalAlignment").toInt();
    const int v_align = t->property("verticalAlignment").toInt();
    qreal x = left, y = top;
    if (h_align & Qt::AlignHCenter)
        x += (room - w) / 2;
    else if (h_align & Qt::AlignRight)
        x += room - w;
    if (v_align & Qt::AlignVCenter)
        y += (height - h) / 2;
    else if (v_align & Qt::AlignBottom)
        y += height - h;
    return QRectF(x, y, w, h);
}

bool isIconGlyph(const QQuickItem *t)
{
    return t->property("font").value<QFont>().family().contains(QLatin1String("Material Icons"));
}

QString plainOf(const QQuickItem *t)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = t->property("text").toString();
    if (t->property("textFormat").toInt() != Qt::PlainText)
        text.remove(tags).replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return text.simplified();
}

bool showsSomething(const QQuickItem *t)
{
    const QString text = plainOf(t);
    return isIconGlyph(t) ? !text.isEmpty() : std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString describe(const QQuickItem *item)
{
    QString what;
    if (isText(item)) {
        const QString text = plainOf(item);
        const QString shown = text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
        what = isIconGlyph(item) ? QStringLiteral("an icon") : QLatin1Char('"') + shown + QLatin1Char('"');
    } else {
        what = QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0);
    }
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (!p->objectName().isEmpty())
            return what + QStringLiteral(" (in %1)").arg(p->objectName());
    return what;
}

// The texts and controls of the screen that a bearer can see: drawn, and not under an opaque layer.
struct Screen {
    explicit Screen(QQuickWindow *window) : window(window)
    {
        inPaintOrder(window->contentItem(), order);
        for (size_t i = 0; i < order.size(); ++i)
            index.insert(order[i], i);
    }

    // The opaque painter drawn after `item` that covers this point, if any.
    const QQuickItem *coverAt(const QQuickItem *item, QPointF point) const
    {
        for (size_t i = index.value(item) + 1; i < order.size(); ++i) {
            const QQuickItem *above = order[i];
            if (isOpaque(above) && !isAncestor(above, item) && !isAncestor(item, above)
                && visiblePart(above, QRectF(0, 0, above->width(), above->height()), window).contains(point))
                return above;
        }
        return nullptr;
    }
    // Under a modal layer: a touch blocker over the whole window drawn after the item, with a card
    // of its own on it (a dialog over the board). What lies behind cannot be used while it is up.
    bool behindModal(const QQuickItem *item, QPointF point) const
    {
        const qreal window_area = window->width() * window->height();
        for (size_t i = index.value(item) + 1; i < order.size(); ++i) {
            const QQuickItem *blocker = order[i];
            if (!blocker->inherits("QQuickMouseArea") || !blocker->isEnabled() || isAncestor(blocker, item))
                continue;
            const QRectF area = boundsOf(blocker);
            if (area.width() * area.height() < 0.8 * window_area || !area.contains(point))
                continue;
            for (size_t j = i + 1; j < order.size(); ++j)
                if (isOpaque(order[j]))
                    return true;
        }
        return false;
    }
    // A cover that belongs to a modal layer opened above the item: a dialog's card over a corner of
    // the board's text is layering, not a fault of the board.
    bool onModalLayer(const QQuickItem *item, const QQuickItem *cover) const
    {
        const qreal window_area = window->width() * window->height();
        for (size_t i = index.value(item) + 1; i < index.value(cover); ++i) {
            const QQuickItem *blocker = order[i];
            const QRectF area = boundsOf(blocker);
            if (blocker->inherits("QQuickMouseArea") && area.width() * area.height() >= 0.8 * window_area
                && isAncestor(blocker->parentItem(), cover))
                return true;
        }
        return false;
    }
    bool onTop(const QQuickItem *item, const QRectF &seen) const
    {
        return !seen.isEmpty() && !coverAt(item, seen.center()) && !behindModal(item, seen.center());
    }

    QQuickWindow *window;
    std::vector<QQuickItem *> order;
    QHash<const QQuickItem *, size_t> index;
};

QString ratioText(double ratio)
{
    return QString::number(std::floor(ratio * 100) / 100, 'f', 2) + QStringLiteral(":1");
}

// The pixels of a scene rectangle in the drawn image.
QRect inImage(const QRectF &scene, const QImage &image)
{
    const qreal dpr = image.devicePixelRatio();
    const QRect r(int(std::ceil(scene.left() * dpr)), int(std::ceil(scene.top() * dpr)),
                  int(std::floor(scene.width() * dpr)), int(std::floor(scene.height() * dpr)));
    return r & image.rect();
}

// The contrast of a text with what is behind it: the most common colour of its box is taken as
// the background, and the pixel that stands out most from it as the ink.
std::optional<double> textRatio(const QImage &image, const QRect &box, QRgb *ink, QRgb *ground)
{
    if (box.width() < 2 || box.height() < 2)
        return std::nullopt;
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    *ground = std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key();
    double best = 1;
    *ink = *ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double r = contrastRatio(it.key(), *ground);
        if (r > best) {
            best = r;
            *ink = it.key();
        }
    }
    return best;
}

QString hex(QRgb c)
{
    return QColor(c).name();
}

} // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList unreadableTexts(QQuickWindow *window)
{
    const Screen screen(window);
    QStringList findings;
    std::vector<std::pair<const QQuickItem *, QRectF>> shown;
    for (const QQuickItem *t : screen.order) {
        if (!isText(t) || !showsSomething(t))
            continue;
        const QRectF glyphs = glyphBox(t);
        const QRectF seen = visiblePart(t, glyphs, window);
        if (!screen.onTop(t, seen))
            continue;
        if (t->property("truncated").toBool())
            findings << QStringLiteral("%1 is cut short").arg(describe(t));
        const QRectF whole = sceneRect(t, glyphs);
        const bool reachable = scrollsAncestor(t);
        if (!reachable && (whole.width() - seen.width() > slack || whole.height() - seen.height() > slack))
            findings << QStringLiteral("%1 is cut off: %2 of its %3x%4 px cannot be seen")
                            .arg(describe(t))
                            .arg(seen.width() < whole.width() - slack ? QStringLiteral("width") : QStringLiteral("height"))
                            .arg(qRound(whole.width())).arg(qRound(whole.height()));
        for (const QPointF &corner : {seen.topLeft() + QPointF(2, 2), seen.topRight() + QPointF(-2, 2),
                                      seen.bottomLeft() + QPointF(2, -2), seen.bottomRight() - QPointF(2, 2)}) {
            const QQuickItem *cover = screen.coverAt(t, corner);
            if (cover && !screen.onModalLayer(t, cover)) {
                findings << QStringLiteral("%1 is partly under %2").arg(describe(t), describe(cover));
                break;
            }
        }
        // A badge over an icon is drawn so on purpose: only words are kept apart.
        if (isIconGlyph(t))
            continue;
        for (const auto &[other, otherSeen] : shown) {
            const QRectF both = seen & otherSeen;
            if (both.width() > slack && both.height() > slack && !isAncestor(other, t))
                findings << QStringLiteral("%1 overlaps %2").arg(describe(t), describe(other));
        }
        shown.emplace_back(t, seen);
    }
    return findings;
}

QStringList lowContrast(QQuickWindow *window, const QImage &drawn)
{
    const Screen screen(window);
    QStringList findings;
    for (QQuickItem *item : screen.order) {
        if (isText(item)) {
            if (!showsSomething(item))
                continue;
            const QRectF glyphs = glyphBox(item);
            const QRectF seen = visiblePart(item, glyphs, window);
            // Half scrolled out of its list, a text is read once scrolled in: measured then.
            const QRectF whole = sceneRect(item, glyphs);
            if (!screen.onTop(item, seen) || seen.width() * seen.height() < 0.6 * whole.width() * whole.height())
                continue;
            QRgb ink = 0, ground = 0;
            const auto ratio = textRatio(drawn, inImage(seen, drawn), &ink, &ground);
            const double needed = isIconGlyph(item) ? graphicContrast : textContrast;
            if (ratio && *ratio < needed)
                findings << QStringLiteral("%1 reads at %2 (%3 on %4), under %5")
                                .arg(describe(item), ratioText(*ratio), hex(ink), hex(ground), ratioText(needed));
            continue;
        }
        const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextField")
                          || item->inherits("QQuickComboBox");
        if (!control || !item->isEnabled() || item->property("flat").toBool())
            continue;
        // A switch is seen by its track; every other control by its background.
        auto *edge = (item->inherits("QQuickSwitch") ? item->property("indicator") : item->property("background"))
                         .value<QQuickItem *>();
        if (!edge || !edge->isVisible() || edge->width() < 4 || edge->height() < 4)
            continue;
        // Measured once the whole control is in view: its edges are where they are drawn then.
        const QRectF box = boundsOf(edge);
        const QRectF seen = visiblePart(edge, QRectF(0, 0, edge->width(), edge->height()), window);
        if (!screen.onTop(item, seen) || seen.width() * seen.height() < 0.95 * box.width() * box.height())
            continue;
        // At the middle of each side: the control's own pixels just inside, the surroundings outside.
        const QPointF middles[][2] = {{{box.center().x(), box.top()}, {0, -1}},
                                       {{box.center().x(), box.bottom()}, {0, 1}},
                                       {{box.left(), box.center().y()}, {-1, 0}},
                                       {{box.right(), box.center().y()}, {1, 0}}};
        const qreal dpr = drawn.devicePixelRatio();
        const auto pixel = [&](QPointF scene) -> std::optional<QRgb> {
            const QPoint p(int(std::floor(scene.x() * dpr)), int(std::floor(scene.y() * dpr)));
            if (!drawn.rect().contains(p))
                return std::nullopt;
            return drawn.pixel(p) | 0xff000000u;
        };
        int measured = 0, clear = 0;
        double worst = 21;
        for (const auto &[at, out] : middles) {
            const auto outside = pixel(at + out * 2.5);
            if (!outside)
                continue;
            double best = 1;
            for (qreal in : {0.5, 1.5})
                if (const auto inside = pixel(at - out * in))
                    best = std::max(best, contrastRatio(*inside, *outside));
            ++measured;
            clear += best >= graphicContrast ? 1 : 0;
            worst = std::min(worst, best);
        }
        if (measured > 0 && 2 * clear < measured)
            findings << QStringLiteral("the edge of %1 shows at %2 against what surrounds it, under %3")
                            .arg(describe(item), ratioText(worst), ratioText(graphicContrast));
    }
    return findings;
}

} // namespace scenario
