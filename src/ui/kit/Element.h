#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QAnyStringView>
#include <QStringView>
#include <utility>
#include <vector>

namespace kit {

// One named thing of the screen layout. Controllers own a tree of these, named as the layout names
// them, and show, hide and fill them; QML only draws them. Children are kept in creation order and
// are owned by their parent (also as QObject children, so QML never takes them over).
class Element : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool shownInTree READ shownInTree NOTIFY shownInTreeChanged)
    Q_PROPERTY(QList<QObject *> elements READ elementObjects NOTIFY elementsChanged)

public:
    explicit Element(const QString &name);
    ~Element() override;

    QString name() const { return m_name; }
    virtual QString kind() const { return QStringLiteral("Element"); }
    // "Root/pnlX/lblY"; an instance of a container is named by its position there.
    QString path() const;
    QString tag() const { return m_tag; }
    void setTag(const QString &tag);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    void show() { setShown(true); }
    void hide() { setShown(false); }
    bool shownInTree() const;

    Element *parentElement() const { return m_parent; }
    const std::vector<Element *> &children() const { return m_children; }
    QList<QObject *> elementObjects() const;
    // The segment that names this element inside its parent's path.
    virtual QString segmentOf(const Element *child) const;

    // "a/b/c" below this element; a number inside a container picks an instance by position.
    // Takes "..." , u"..." or a QString alike.
    Element *find(QAnyStringView path) const;
    // The same for QML, warning by name of a path that names no element (QmlWarnings.h).
    Q_INVOKABLE kit::Element *child(const QString &path) const;
    // A part that some elements drawn by the same component lack (a card's summary has parts a
    // "Traslado" panel has not): nullptr without a warning.
    Q_INVOKABLE kit::Element *optionalChild(const QString &path) const { return find(path); }
    template <class T>
    T *get(QAnyStringView path) const { return qobject_cast<T *>(find(path)); }

    template <class T, class... Args>
    T *add(const QString &name, Args &&...args)
    {
        auto *element = new T(name, std::forward<Args>(args)...);
        adopt(element);
        return element;
    }
    // Takes ownership of an element made elsewhere; it becomes the last child.
    void adopt(Element *element);
    // Destroys one child (and its subtree).
    void destroyChild(Element *element);
    // Takes a child out of the tree without destroying it; the caller owns it then. Without
    // `announce`, bindings are not told of the path change (the caller puts it back in place).
    Element *release(Element *element, bool announce = true);
    // Tells bindings of this subtree that their paths changed (after a move or a renumbering).
    void announcePathChange();

    // Makes this subtree hold what `fresh`, a subtree of the same shape, holds (texts, colours,
    // pictures, bound actions ...), changing, and so announcing, only what differs. False, and
    // nothing changed, when the shapes differ.
    bool takeStateOf(const Element &fresh);

    // Every element of the subtree, this one first, depth first in child order.
    template <class F>
    void visit(F &&f)
    {
        f(this);
        for (Element *c : m_children)
            c->visit(f);
    }

signals:
    void pathChanged();
    void tagChanged();
    void shownChanged();
    void shownInTreeChanged();
    void elementsChanged();
    // The element is being destroyed, its subtree still whole: whatever draws it lets go now.
    void retiring();

protected:
    virtual Element *findSegment(QStringView segment) const;
    // The same kind, names and children all the way down, and state this kind knows how to take.
    virtual bool sameShape(const Element &other) const;
    // Takes this kind's own state (not the children's) from an element of the same kind.
    virtual void copyOwnState(const Element &from) { Q_UNUSED(from) }
    // adopt() for parents whose children share names on purpose (template instances).
    void attach(Element *element, bool expectUniqueName, bool announce = true);
    // Puts `replacement` (owned by no one) where the child at `index` is, and gives that child
    // back out of the tree; paths stay as they were, so nothing is announced.
    Element *swapChildAt(size_t index, Element *replacement);
    // Takes the children from `index` on out of the tree without telling their bindings; the
    // caller owns them then.
    std::vector<Element *> releaseFrom(size_t index);

private:
    void forget(Element *element);
    void announceTreeVisibility();

    QString m_name;
    QString m_tag;
    bool m_shown = true;
    bool m_retiring = false;
    Element *m_parent = nullptr;
    std::vector<Element *> m_children;
};

} // namespace kit
