/*
 * Keeps the tree of named screen parts: who owns whom, where a path leads and what is visible. A
 * child is linked twice, through m_children with m_parent and as a QObject child, and the methods
 * that move children change both links together. Paths are computed from the parents when asked
 * for, so a move has to announce them separately. takeStateOf() copies the state of one subtree
 * onto another of the same shape, which lets objects already drawn stay in place when their
 * content is built anew.
 */
#include "ui/kit/Element.h"

#include "ui/kit/PressGuard.h"
#include "ui/kit/QmlWarnings.h"

#include <QLoggingCategory>
#include <algorithm>

// Defined once here; the other sources of the kit declare it. Paths that QML fails to find go to
// the second category.
Q_LOGGING_CATEGORY(lcKit, "camillero.kit")
Q_LOGGING_CATEGORY(lcElementBinding, kit::elementBindingCategory)

namespace kit {

Element::Element(const QString &name) : m_name(name)
{
    setObjectName(name);
}

Element::~Element()
{
    // Set before the signal, so that child() stays quiet about missing parts from here on. Virtual
    // calls on this object now reach Element's own versions, as the derived part is already
    // destroyed.
    m_retiring = true;
    emit retiring();
    // Children go first, while this object is still whole, so none reaches back into a half-gone parent.
    std::vector<Element *> children = std::move(m_children);
    m_children.clear();
    for (Element *c : children) {
        // With no parent set, the child's destructor skips forget() and does not call back into
        // this object.
        c->m_parent = nullptr;
        delete c;
    }
    if (m_parent)
        m_parent->forget(this);
}

// The parent chooses the segment: a child of a container is "Root/list/2", elsewhere the last part
// is its name.
QString Element::path() const
{
    if (!m_parent)
        return m_name;
    return m_parent->path() + QLatin1Char('/') + m_parent->segmentOf(this);
}

QString Element::segmentOf(const Element *child) const
{
    return child->name();
}

void Element::setTag(const QString &tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    emit tagChanged();
}

void Element::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    noteScreenChange();
    // The element's own flag is announced first, then the visibility that follows from it for the
    // subtree.
    emit shownChanged();
    // Below a hidden ancestor the subtree stays hidden either way.
    if (!m_parent || m_parent->shownInTree())
        announceTreeVisibility();
}

bool Element::shownInTree() const
{
    for (const Element *e = this; e; e = e->m_parent)
        if (!e->m_shown)
            return false;
    return true;
}

void Element::announceTreeVisibility()
{
    emit shownInTreeChanged();
    // A child hidden on its own stays hidden in the tree whatever happens above it.
    for (Element *c : m_children)
        if (c->m_shown)
            c->announceTreeVisibility();
}

QList<QObject *> Element::elementObjects() const
{
    return QList<QObject *>(m_children.begin(), m_children.end());
}

// Empty segments are skipped, so "a//b/" means "a/b" and an empty path gives this element itself.
Element *Element::find(QAnyStringView path) const
{
    // The segments are views into this string, so it has to live as long as the loop.
    const QString text = path.toString();
    const Element *at = this;
    for (QStringView segment : QStringView(text).tokenize(u'/', Qt::SkipEmptyParts)) {
        at = at->findSegment(segment);
        if (!at)
            return nullptr;
    }
    return const_cast<Element *>(at);
}

Element *Element::child(const QString &path) const
{
    Element *found = find(path);
    // While a subtree goes, what draws it may still ask for the parts already gone.
    auto retiring = [this] {
        // The ancestors are asked too, since the mark is set on the element whose destructor runs,
        // not on those below it.
        for (const Element *at = this; at; at = at->m_parent)
            if (at->m_retiring)
                return true;
        return false;
    };
    if (!found && !retiring())
        qCWarning(lcElementBinding).noquote() << "no element" << this->path() + u'/' + path;
    return found;
}

Element *Element::findSegment(QStringView segment) const
{
    for (Element *c : m_children)
        if (c->m_name == segment)
            return c;
    return nullptr;
}

void Element::adopt(Element *element)
{
    attach(element, true);
}

// Adopting a child that is already here moves it to the end. A null element or the element itself
// is ignored.
void Element::attach(Element *element, bool expectUniqueName, bool announce)
{
    if (!element || element == this)
        return;
    if (element->m_parent)
        element->m_parent->forget(element);
    // Looked up after the old parent let go, so an element adopted again by the same parent is not
    // taken for its own duplicate. A second name is logged and still added.
    if (expectUniqueName && findSegment(element->m_name))
        qCDebug(lcKit) << "second child named" << element->m_name << "under" << path() << "; the first wins in paths";
    element->m_parent = this;
    element->setParent(this);
    m_children.push_back(element);
    if (announce)
        element->announcePathChange();
    noteScreenChange();
    emit elementsChanged();
}

// The replacement must be in no tree, because a former parent is not told. The caller emits
// elementsChanged once its batch is done. An index past the end throws.
Element *Element::swapChildAt(size_t index, Element *replacement)
{
    Element *old = m_children.at(index);
    old->m_parent = nullptr;
    old->setParent(nullptr);
    replacement->m_parent = this;
    replacement->setParent(this);
    m_children[index] = replacement;
    return old;
}

std::vector<Element *> Element::releaseFrom(size_t index)
{
    // Nothing to take means no signal either.
    if (index >= m_children.size())
        return {};
    std::vector<Element *> taken(m_children.begin() + std::ptrdiff_t(index), m_children.end());
    m_children.resize(index);
    for (Element *element : taken) {
        element->m_parent = nullptr;
        element->setParent(nullptr);
    }
    noteScreenChange();
    emit elementsChanged();
    return taken;
}

void Element::destroyChild(Element *element)
{
    if (element && element->m_parent == this)
        delete element; // its destructor takes it out of m_children
}

Element *Element::release(Element *element, bool announce)
{
    if (!element || element->m_parent != this)
        return nullptr;
    forget(element);
    // forget() leaves the element's own parent link alone, so it is cleared here; the path is then
    // just its name.
    element->m_parent = nullptr;
    element->setParent(nullptr);
    if (announce)
        element->announcePathChange();
    return element;
}

void Element::forget(Element *element)
{
    // Compares the pointer and does not look into the element, which may be calling from its
    // destructor.
    auto it = std::find(m_children.begin(), m_children.end(), element);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    noteScreenChange();
    emit elementsChanged();
}

bool Element::sameShape(const Element &other) const
{
    if (other.kind() != kind() || other.m_name != m_name || other.m_children.size() != m_children.size())
        return false;
    // The call is virtual, so a kind that refuses, such as a Container or an Animator, makes the
    // subtrees above it that use this comparison refuse as well.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->sameShape(*other.m_children[i]))
            return false;
    return true;
}

bool Element::takeStateOf(const Element &fresh)
{
    // Checked for the whole subtree before the first change, so a refusal leaves nothing half
    // copied. It also guarantees equal child counts for the loop below and equal kinds for the
    // casts in copyOwnState().
    if (!sameShape(fresh))
        return false;
    std::vector<std::pair<Element *, const Element *>> pairs{{this, &fresh}};
    while (!pairs.empty()) {
        auto [to, from] = pairs.back();
        pairs.pop_back();
        to->setTag(from->m_tag);
        to->copyOwnState(*from);
        // Visibility comes after the element's own state, so a part that becomes shown already
        // holds its new content; its children follow later.
        to->setShown(from->m_shown);
        for (size_t i = 0; i < to->m_children.size(); ++i)
            pairs.emplace_back(to->m_children[i], from->m_children[i]);
    }
    return true;
}

void Element::announcePathChange()
{
    // Each path below contains this element's segment, so the whole subtree has to hear of it.
    visit([](Element *e) { emit e->pathChanged(); });
}

} // namespace kit
