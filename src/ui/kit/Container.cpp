/*
 * Keeps an ordered list of panels built from named templates and tells a list model, and through
 * it the views, which rows came, went or hold another object. Outside a rebuild, an add, removal
 * or clear reports its rows at once. Two scoped helpers batch larger changes: a rebuild edits the
 * tree first and reports in publish() when it ends, while a refill collects new panels and applies
 * them in its destructor. The model's m_rows is what views have been told, so it can differ from
 * count() until a begin/end pair has run.
 */
#include "ui/kit/Container.h"

#include "ui/kit/ContainerModel.h"
#include "ui/kit/Panel.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>

Q_DECLARE_LOGGING_CATEGORY(lcKit)

namespace kit {

Container::Container(const QString &name) : Element(name), m_model(new ContainerModel(*this))
{
    m_model->setParent(this);
}

Container::~Container()
{
    // The model reads the instances; it goes before they do.
    delete m_model;
    m_model = nullptr;
    // These two lists hold instances already taken out of the tree, which the base destructor
    // would not reach.
    qDeleteAll(m_released);
    qDeleteAll(m_discarded);
}

void Container::setTemplate(const QString &templateName, Template build)
{
    m_templates.insert(templateName, std::move(build));
}

// The instance comes back in no tree and belongs to the caller. An empty build function is treated
// like an unknown template.
Element *Container::instantiate(const QString &templateName) const
{
    const auto it = m_templates.constFind(templateName);
    if (it == m_templates.constEnd() || !*it) {
        qCWarning(lcKit) << "no element template" << templateName << "in" << path();
        return nullptr;
    }
    auto *instance = new Panel(templateName);
    (*it)(*instance); // built before it is shown to views, so delegates see it whole
    return instance;
}

Element *Container::add(const QString &templateName)
{
    Element *instance = instantiate(templateName);
    if (!instance)
        return nullptr;
    if (m_rebuilding) {
        attach(instance, false, false); // views and bindings hear of it when the rebuild ends
        return instance;
    }
    // The count before attaching is the row the new last child will get.
    const int row = count();
    m_model->beginInsertRows({}, row, row);
    attach(instance, false);
    m_model->m_rows = count();
    m_model->endInsertRows();
    return instance;
}

// Out of range gives nullptr, -1 included, so remove() of an instance that is not here does
// nothing.
Element *Container::at(int position) const
{
    return position >= 0 && position < count() ? children()[size_t(position)] : nullptr;
}

int Container::positionOf(const Element *instance) const
{
    const auto &all = children();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == instance)
            return int(i);
    return -1;
}

void Container::removeAt(int position)
{
    Element *instance = at(position);
    if (!instance)
        return;
    if (m_rebuilding) {
        // The object is kept until publish(), since views may still draw it.
        m_discarded.push_back(release(instance, false));
        // The lowest removed position wins: removing 4 and then 2 leaves 2, and publish() reuses
        // nothing from row 2 on.
        m_changed = std::min(m_changed, position); // rows from here on moved
        return;
    }
    m_model->beginRemoveRows({}, position, position);
    release(instance);
    m_model->m_rows = count();
    m_model->endRemoveRows();
    delete instance;
    renumberFrom(position);
}

void Container::clear()
{
    if (count() == 0)
        return;
    // A copy, because each release() erases from the vector children() refers to.
    std::vector<Element *> instances = children();
    if (m_rebuilding) {
        // On a second clear() in one rebuild, the instances released before lose their claim to a
        // position; those standing now become the candidates for reuse.
        for (Element *instance : m_released)
            if (instance)
                m_discarded.push_back(instance);
        m_released.clear();
        for (Element *instance : instances)
            m_released.push_back(release(instance, false));
        return;
    }
    m_model->beginResetModel();
    for (Element *instance : instances)
        release(instance);
    m_model->m_rows = 0;
    m_model->endResetModel();
    qDeleteAll(instances);
}

// The flag and the lists belong to the container, not to this object, so rebuilds must not
// overlap. The largest int stands for "no removal yet", which lets any position pass the test in
// publish().
Container::Rebuild::Rebuild(Container &container) : m_container(container)
{
    m_container.m_rebuilding = true;
    m_container.m_released.clear();
    m_container.m_discarded.clear();
    m_container.m_changed = std::numeric_limits<int>::max();
}

Container::Rebuild::~Rebuild()
{
    // Lowered before publishing, so an add() or removeAt() made by a listener reports its own
    // rows.
    m_container.m_rebuilding = false;
    m_container.publish();
}

void Container::publish()
{
    // Where the same template stood before, the old instance takes the new one's state and its
    // place, so bindings to it hear only of what changed. Other rows hold a new instance; after a
    // removal inside the rebuild every later row does.
    std::vector<int> fresh;
    for (int position = 0; position < count(); ++position) {
        Element *old = size_t(position) < m_released.size() ? m_released[size_t(position)] : nullptr;
        Element *made = at(position);
        // Instances are named after their template, so equal names mean the same template.
        // takeStateOf() comes last because it changes the old object; when the shapes differ it
        // refuses and the new instance stays.
        if (position < m_changed && old && old->name() == made->name() && old->takeStateOf(*made)) {
            m_released[size_t(position)] = nullptr;
            m_discarded.push_back(swapChildAt(size_t(position), old));
        } else {
            made->announcePathChange();
            fresh.push_back(position);
        }
    }
    // With 3 rows drawn and 5 now, rows 3 to 4 are inserted; with 5 drawn and 3 now, rows 3 to 4
    // are removed.
    const int drawn = m_model->m_rows, now = count();
    if (now < drawn) {
        m_model->beginRemoveRows({}, now, drawn - 1);
        m_model->m_rows = now;
        m_model->endRemoveRows();
    } else if (now > drawn) {
        m_model->beginInsertRows({}, drawn, now - 1);
        m_model->m_rows = now;
        m_model->endInsertRows();
    }
    // Rows from the smaller count on were just reported as inserted or removed; the rest need to
    // be told that their object is another one.
    for (int position : fresh)
        if (position < std::min(drawn, now))
            emit m_model->dataChanged(m_model->index(position), m_model->index(position));
    if (!fresh.empty() || now != drawn)
        emit elementsChanged();
    // The views hold what they should now; the instances not kept can go.
    std::vector<Element *> gone = std::move(m_discarded);
    m_discarded.clear();
    for (Element *instance : m_released)
        if (instance)
            gone.push_back(instance);
    m_released.clear();
    qDeleteAll(gone);
}

Element *Container::Refill::keep()
{
    Element *instance = m_container.at(m_next);
    if (instance)
        ++m_next;
    return instance;
}

// An unknown template leaves the position unwalked, so the next keep() or make() gets the same
// one.
Element *Container::Refill::make(const QString &templateName)
{
    Element *instance = m_container.instantiate(templateName);
    if (instance)
        m_made.emplace_back(m_next++, instance);
    return instance;
}

// With 4 instances, two keep() calls and one make() leave m_next at 3: the made one updates or
// replaces instance 2, instance 3 is released, and views hear that row 3 went.
Container::Refill::~Refill()
{
    Container &c = m_container;
    std::vector<Element *> gone;
    std::vector<int> fresh;
    const int drawn = c.count();
    for (const auto &[position, made] : m_made) {
        Element *old = c.at(position);
        if (old && old->name() == made->name() && old->takeStateOf(*made)) {
            gone.push_back(made);
            continue;
        }
        if (old) {
            // The swap itself announces nothing; the dataChanged below and elementsChanged make up
            // for it.
            gone.push_back(c.swapChildAt(size_t(position), made));
            fresh.push_back(position);
        } else {
            c.attach(made, false, false); // positions are walked in order: this is the next one
        }
        made->announcePathChange();
    }
    // Whatever was not walked goes, so a refill that walks nothing empties the container.
    for (Element *instance : c.releaseFrom(size_t(m_next)))
        gone.push_back(instance);
    const int now = c.count();
    if (now < drawn) {
        c.m_model->beginRemoveRows({}, now, drawn - 1);
        c.m_model->m_rows = now;
        c.m_model->endRemoveRows();
    } else if (now > drawn) {
        c.m_model->beginInsertRows({}, drawn, now - 1);
        c.m_model->m_rows = now;
        c.m_model->endInsertRows();
    }
    for (int position : fresh)
        if (position < std::min(drawn, now))
            emit c.m_model->dataChanged(c.m_model->index(position), c.m_model->index(position));
    if (!fresh.empty() || now != drawn)
        emit c.elementsChanged();
    qDeleteAll(gone);
}

Element *Container::firstTagged(const QString &tag) const
{
    for (Element *instance : children())
        if (instance->tag() == tag)
            return instance;
    return nullptr;
}

QString Container::segmentOf(const Element *child) const
{
    return QString::number(positionOf(child));
}

// "2" picks the third instance. Text that is not a number falls back to the template name and
// finds the first instance made from it; a number out of range finds nothing.
Element *Container::findSegment(QStringView segment) const
{
    bool isNumber = false;
    const int position = segment.toInt(&isNumber);
    if (isNumber)
        return at(position);
    return Element::findSegment(segment);
}

QObject *Container::modelObject() const
{
    return m_model;
}

// Positions are part of the paths: with 1 of 4 removed, the former 2 and 3 are now 1 and 2, and
// their bindings must read the path again.
void Container::renumberFrom(int position)
{
    for (int i = position; i < count(); ++i)
        at(i)->announcePathChange();
}

} // namespace kit
