/*
 * Keeps the list of element trees and resolves slash-separated paths in them. Entries are weak
 * pointers, so a destroyed root reads as null and is skipped by roots(), on which the name, path
 * and button lookups all build. Lookups scan in registration order, and changes to the list are
 * announced through rootsChanged.
 */
#include "ui/kit/Registry.h"

#include "ui/kit/Button.h"
#include "ui/kit/Element.h"
#include "ui/kit/TextScale.h"

#include <QGuiApplication>

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcKit)
Q_DECLARE_LOGGING_CATEGORY(lcElementBinding)

namespace kit {

Registry::Registry(QObject *parent) : QObject(parent)
{
    // Without a GUI application there is no font to follow, and textScale() gives its minimum.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::fontChanged, this, &Registry::textScaleChanged);
}

double Registry::textScale() const
{
    return kit::textScale();
}

Registry::~Registry()
{
    // Roots belong to their controllers; only the QObject link made below is undone.
    for (const QPointer<Element> &root : m_roots)
        if (root && root->parent() == this)
            root->setParent(nullptr);
}

void Registry::registerRoot(Element &root)
{
    if (root.parentElement()) {
        qCWarning(lcKit) << "not a root element:" << root.path();
        return;
    }
    // Drops dead entries, an earlier entry of this same root and one of equal name, so a name
    // stays unique and registering twice leaves one entry, now last.
    for (auto it = m_roots.begin(); it != m_roots.end();) {
        if (!*it || *it == &root || (*it)->name() == root.name())
            it = m_roots.erase(it);
        else
            ++it;
    }
    // QML takes over parentless objects returned from invokable calls; a QObject parent keeps the
    // root with its controller.
    if (!root.parent())
        root.setParent(this);
    m_roots.emplace_back(&root);
    // Clears the link from an earlier registration, which would otherwise emit rootsChanged twice
    // on destruction.
    disconnect(&root, &QObject::destroyed, this, nullptr);
    connect(&root, &QObject::destroyed, this, [this] { emit rootsChanged(); });
    emit rootsChanged();
}

void Registry::unregisterRoot(Element &root)
{
    std::erase_if(m_roots, [&root](const QPointer<Element> &r) { return r == &root; });
    if (root.parent() == this)
        root.setParent(nullptr);
    emit rootsChanged();
}

std::vector<Element *> Registry::roots() const
{
    std::vector<Element *> all;
    for (const QPointer<Element> &root : m_roots)
        if (root)
            all.push_back(root.data());
    return all;
}

QStringList Registry::rootNames() const
{
    QStringList names;
    for (Element *root : roots())
        names << root->name();
    return names;
}

Element *Registry::root(QStringView name) const
{
    for (Element *root : roots())
        if (root->name() == name)
            return root;
    return nullptr;
}

Element *Registry::find(QAnyStringView anyPath) const
{
    // The views below point into this copy, so it must outlive them.
    const QString text = anyPath.toString();
    QStringView path(text);
    while (path.startsWith(u'/'))
        path = path.mid(1);
    // For "/MenuManagement/list/ok" the leading slash is gone, `slash` is 14, the root is
    // "MenuManagement" and "list/ok" is searched inside it. Without a slash the root itself is the
    // answer.
    const qsizetype slash = path.indexOf(u'/');
    Element *top = root(slash < 0 ? path : path.left(slash));
    if (!top || slash < 0)
        return top;
    return top->find(path.mid(slash + 1));
}

Element *Registry::element(const QString &path) const
{
    Element *found = find(path);
    if (!found)
        qCWarning(lcElementBinding).noquote() << "no element" << path;
    return found;
}

std::vector<Button *> Registry::buttons() const
{
    std::vector<Button *> all;
    for (Element *root : roots())
        root->visit([&all](Element *e) {
            if (auto *button = qobject_cast<Button *>(e))
                all.push_back(button);
        });
    return all;
}

Button *Registry::buttonBoundTo(const QString &handler, const QString &argument) const
{
    Button *first = nullptr;
    for (Button *button : buttons()) {
        if (!button->isBoundTo(handler, argument))
            continue;
        if (button->interactable() && button->shownInTree())
            return button;
        // Remembers the first match as a fallback while the search goes on for one that is shown
        // and interactable.
        if (!first)
            first = button;
    }
    return first;
}

} // namespace kit
