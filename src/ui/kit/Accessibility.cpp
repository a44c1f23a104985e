/*
 * Registers a factory that gives assistive technology its own view of the window and of some items
 * in it. The factory answers a window with WindowAccessible, passes an item to
 * access::interfaceFor and returns null for the rest, which leaves them to Qt's other factories.
 * WindowAccessible keeps the list from access::reachable in m_children: counting and searching
 * rebuild it, and child() reads it by index.
 */
#include "ui/kit/Accessibility.h"

#include "ui/kit/AccessibleItems.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace kit {

namespace {

// The window: only what no layer covers. Qt Quick's own lists every screen stacked in it, the
// board under the step screen and everything under a dialog.
class WindowAccessible : public QAccessibleObject {
public:
    explicit WindowAccessible(QQuickWindow *window) : QAccessibleObject(window) {}

    QWindow *window() const override { return quickWindow(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return int(refresh().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Rebuilt only when empty, so that the indexes keep matching the last count while a reader
        // goes through them. An item destroyed since then leaves a null QPointer and gives null
        // here.
        if (m_children.isEmpty())
            refresh();
        if (index < 0 || index >= m_children.size() || !m_children.at(index))
            return nullptr;
        return QAccessible::queryAccessibleInterface(m_children.at(index).data());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<QPointer<QQuickItem>> &children = refresh();
        for (int i = 0; i < children.size(); ++i)
            if (child && children.at(i) == child->object())
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QPointer<QQuickItem>> children = refresh();
        // The list is in paint order, so going backwards finds the topmost item first where two
        // overlap.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QAccessibleInterface *iface = *it ? QAccessible::queryAccessibleInterface(it->data()) : nullptr;
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        QObject *focus = quickWindow() ? quickWindow()->focusObject() : nullptr;
        QAccessibleInterface *iface = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
        // With no item focused, the focus object can be the window itself; asking it for its
        // focusChild() would then call this method again without end.
        if (!iface || iface == this || !iface->focusChild())
            return iface;
        return iface->focusChild();
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && quickWindow() ? quickWindow()->title() : QString();
    }
    QRect rect() const override { return quickWindow() ? quickWindow()->frameGeometry() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!quickWindow() || !quickWindow()->isVisible())
            st.invisible = true;
        else if (quickWindow()->isActive())
            st.active = true;
        return st;
    }

private:
    // The cast holds because factory() builds this class for a QQuickWindow only. object() becomes
    // null once the window is destroyed, hence the null checks in the callers.
    QQuickWindow *quickWindow() const { return static_cast<QQuickWindow *>(object()); }
    // Worked out again at each count (a reader counts, then asks for each child).
    const QList<QPointer<QQuickItem>> &refresh() const
    {
        m_children.clear();
        if (quickWindow())
            for (QQuickItem *item : access::reachable(*quickWindow()))
                m_children << item;
        return m_children;
    }

    // Mutable because the const overrides refill it.
    mutable QList<QPointer<QQuickItem>> m_children;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        return new WindowAccessible(window);
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? access::interfaceFor(item) : nullptr;
}

} // namespace

void installAccessibility()
{
    // A static local is initialised once, on the first call, so the factory is not installed
    // twice; the comma expression only gives the initialiser a value.
    static const bool installed = (QAccessible::installFactory(&factory), true);
    (void)installed;
}

} // namespace kit
