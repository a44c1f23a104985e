/*
 * Decides which items a screen reader can reach in a window and builds the interfaces for buttons
 * and for panels read as one. reachable() first numbers the shown items in paint order and notes
 * the covering layers, then collects the listed items whose visible centre no later layer covers.
 * interfaceFor() picks the interface from the item's type. The interfaces keep no copy of the
 * item's state: role, name, place and children are read from the live item at each call.
 */
#include "ui/kit/AccessibleItems.h"

#include "ui/kit/Button.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace kit::access {

namespace {

// Qt Quick keeps an item's accessible role, name and ignored flag in its attached "Accessible"
// object, a child of the item; an item without one is not in the tree.
QObject *attachedOf(const QQuickItem *item)
{
    // Matched by class name, since the attached type belongs to Qt Quick's private code; only
    // direct children are looked at.
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

bool listed(const QQuickItem *item)
{
    const QObject *attached = attachedOf(item);
    return attached && !attached->property("ignored").toBool();
}

QAccessible::Role roleOf(const QQuickItem *item)
{
    const QObject *attached = attachedOf(item);
    return attached ? QAccessible::Role(attached->property("role").toInt()) : QAccessible::NoRole;
}

bool shows(const QQuickItem *item)
{
    // isVisible() already takes the ancestors into account, but opacity() is the item's own. The
    // walks below therefore test each level and skip a transparent branch as a whole.
    return item->isVisible() && item->opacity() > 0;
}

Element *elementOf(const QQuickItem *item)
{
    // An item without an "element" property gives an invalid QVariant and so ends up as null.
    return qobject_cast<Element *>(item->property("element").value<QObject *>());
}

// Children as they are drawn: by z, then in order.
QList<QQuickItem *> paintOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    // The sort must be stable: with z values 0, 1, 0 for A, B, C the order is A, C, B, and equal z
    // keeps the order of the siblings.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// The nearest listed items below `at`, in paint order, through shown branches only; `take`
// decides of each listed item whether it is kept (it is never gone into either way).
template <class Take>
void collect(const QQuickItem *at, QList<QQuickItem *> &out, Take take)
{
    for (QQuickItem *child : paintOrder(at)) {
        if (!shows(child))
            continue;
        // An unlisted item is only a container here, so the listed items inside it move up to the
        // level being collected.
        if (!listed(child))
            collect(child, out, take);
        else if (take(child))
            out << child;
    }
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where an item is seen: inside the window and whatever clips it.
QPointF seenCentre(const QQuickItem *item)
{
    QRectF rect = sceneRect(item);
    // An item from y 80 to 180 in a list clipped at 100 is seen from 80 to 100, so its centre is
    // taken at 90 and not at 130, which may lie under something else.
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip())
            rect = rect.intersected(sceneRect(up));
    if (const QQuickWindow *window = item->window())
        rect = rect.intersected(QRectF(0, 0, window->width(), window->height()));
    // An item scrolled wholly out of view has no seen part and falls back to its own centre, so it
    // can still be listed.
    return rect.isEmpty() ? sceneRect(item).center() : rect.center();
}

// Every shown item in paint order, numbered, and the layers among them.
void number(const QQuickItem *at, QHash<const QQuickItem *, int> &order, QList<const QQuickItem *> &layers)
{
    for (QQuickItem *child : paintOrder(at)) {
        if (!shows(child))
            continue;
        // The number is the count so far, and a parent comes before its children: A with child A1,
        // followed by B, gives 0, 1, 2. A higher number is painted later.
        order.insert(child, int(order.size()));
        if (child->property("coversBelow").toBool())
            layers << child;
        number(child, order, layers);
    }
}

QRect globalRect(const QQuickItem *item)
{
    const QRectF rect = sceneRect(item);
    // Scene coordinates become screen coordinates through the window; an item in no window keeps
    // its scene position.
    const QPoint topLeft = item->window() ? item->window()->mapToGlobal(rect.topLeft().toPoint()) : rect.topLeft().toPoint();
    return QRect(topLeft, rect.size().toSize());
}

QAccessibleInterface *listedAncestor(const QQuickItem *item)
{
    const QQuickItem *top = item->window() ? item->window()->contentItem() : nullptr;
    // Stops below the content item, so an item with no listed ancestor has the window as its
    // parent, matching the window's own list of children.
    for (QQuickItem *up = item->parentItem(); up && up != top; up = up->parentItem())
        if (listed(up))
            return QAccessible::queryAccessibleInterface(up);
    return item->window() ? QAccessible::queryAccessibleInterface(item->window()) : nullptr;
}

// What both interfaces share: the item, its place and its attached texts.
class ItemAccessible : public QAccessibleObject {
public:
    explicit ItemAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    // Null once the item has been destroyed while a reader still holds the interface, so the
    // overrides check it before use.
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    QWindow *window() const override { return item() ? item()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return item() ? listedAncestor(item()) : nullptr; }
    QRect rect() const override { return item() ? globalRect(item()) : QRect(); }
    QAccessible::Role role() const override { return item() ? roleOf(item()) : QAccessible::NoRole; }
    QString text(QAccessible::Text t) const override
    {
        const QObject *attached = item() ? attachedOf(item()) : nullptr;
        if (!attached)
            return {};
        if (t == QAccessible::Name)
            return attached->property("name").toString();
        if (t == QAccessible::Description)
            return attached->property("description").toString();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!item() || !shows(item()) || !item()->window() || !item()->window()->isVisible())
            st.invisible = true;
        return st;
    }
};

// A button: pressable or not as the bearer finds it (greyed, or bound to nothing).
class ButtonAccessible : public ItemAccessible, public QAccessibleActionInterface {
public:
    using ItemAccessible::ItemAccessible;

    // A button is a leaf: its caption and icon are not offered as separate items.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State st = ItemAccessible::state();
        if (!item())
            return st;
        // pressable() uses the item without checking it, so the null test above has to come first.
        st.disabled = !pressable();
        const QVariant policy = item()->property("focusPolicy");
        // focusPolicy is read as a property because not every item has one; without it, only
        // activeFocusOnTab decides. A disabled button is not reported as focusable.
        st.focusable = !st.disabled && (item()->activeFocusOnTab() || (policy.isValid() && policy.toInt() != Qt::NoFocus));
        st.focused = item()->hasActiveFocus();
        st.pressed = item()->property("down").toBool() || item()->property("pressed").toBool();
        return st;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the action interface is a second base class, whose address
        // differs from that of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return item() && pressable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        // Checked again at the press, as the button may have become disabled after the reader
        // asked for its actions.
        if (name != pressAction() || !item() || !pressable())
            return;
        // A kit button is pressed through its element; another item has its "clicked" invoked by
        // name.
        if (auto *button = qobject_cast<Button *>(elementOf(item())))
            button->click();
        else
            QMetaObject::invokeMethod(item(), "clicked");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool pressable() const
    {
        if (!item()->isEnabled())
            return false;
        // The order matters: a disabled item is never pressable, then a declared "pressable"
        // property decides alone, and only without one is the kit button asked. An item with no
        // kit button is pressable by being enabled.
        if (const QVariant declared = item()->property("pressable"); declared.isValid())
            return declared.toBool();
        const auto *button = qobject_cast<Button *>(elementOf(item()));
        return !button || (button->interactable() && !button->handler().isEmpty());
    }
};

// A panel spoken as one item: its summary as its name, its buttons as its children.
class GroupAccessible : public ItemAccessible {
public:
    using ItemAccessible::ItemAccessible;

    int childCount() const override { return int(buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Collected anew at each call, so no pointer to a removed button is kept; an index out of
        // range gives null.
        const QList<QQuickItem *> all = buttons();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(buttons().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }

private:
    QList<QQuickItem *> buttons() const
    {
        QList<QQuickItem *> out;
        // Listed items that are not buttons are dropped and not searched, so a button inside one
        // of them is not among the children.
        if (item())
            collect(item(), out, [](QQuickItem *it) { return roleOf(it) == QAccessible::Button; });
        return out;
    }
};

} // namespace

QList<QQuickItem *> reachable(QQuickWindow &window)
{
    QHash<const QQuickItem *, int> order;
    QList<const QQuickItem *> layers;
    // Must run before collect(), whose test reads both the numbers and the layers. Both walk the
    // same shown branches, so each collected item has a number.
    number(window.contentItem(), order, layers);
    QList<QQuickItem *> out;
    collect(window.contentItem(), out, [&](QQuickItem *item) {
        const int at = order.value(item);
        const QPointF centre = seenCentre(item);
        return std::none_of(layers.cbegin(), layers.cend(), [&](const QQuickItem *layer) {
            // A layer numbered 12 covers a button numbered 5 if it contains the button's centre,
            // but not a button numbered 15 inside the layer. The ancestor test keeps a panel from
            // being covered by a layer it holds itself, which is painted after it.
            return order.value(layer) > at && !item->isAncestorOf(layer) && sceneRect(layer).contains(centre);
        });
    });
    return out;
}

QAccessibleInterface *interfaceFor(QQuickItem *item)
{
    const QMetaObject *type = item->metaObject();
    // The presence of the property counts, not its value: an item with pressable false is still a
    // button, reported as disabled. This test comes first, so an item that also has spokenAsOne
    // becomes a button.
    if (item->inherits("QQuickButton") || type->indexOfProperty("pressable") >= 0)
        return new ButtonAccessible(item);
    if (type->indexOfProperty("spokenAsOne") >= 0)
        return new GroupAccessible(item);
    return nullptr;
}

} // namespace kit::access
