#include "ui/kit/Container.h"

#include "ui/kit/ContainerModel.h"
#include "ui/kit/Panel.h"

#include <QLoggingCategory>
#include <algorithm>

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
    qDeleteAll(m_released);
}

void Container::setTemplate(const QString &templateName, Template build)
{
    m_templates.insert(templateName, std::move(build));
}

Element *Container::add(const QString &templateName)
{
    const auto it = m_templates.constFind(templateName);
    if (it == m_templates.constEnd() || !*it) {
        qCWarning(lcKit) << "no element template" << templateName << "in" << path();
        return nullptr;
    }
    auto *instance = new Panel(templateName);
    (*it)(*instance); // built before it is shown to views, so delegates see it whole
    if (m_rebuilding) {
        attach(instance, false);
        return instance;
    }
    const int row = count();
    m_model->beginInsertRows({}, row, row);
    attach(instance, false);
    m_model->m_rows = count();
    m_model->endInsertRows();
    return instance;
}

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
        m_released.push_back(release(instance));
        renumberFrom(position);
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
    std::vector<Element *> instances = children();
    if (m_rebuilding) {
        for (Element *instance : instances)
            m_released.push_back(release(instance));
        return;
    }
    m_model->beginResetModel();
    for (Element *instance : instances)
        release(instance);
    m_model->m_rows = 0;
    m_model->endResetModel();
    qDeleteAll(instances);
}

Container::Rebuild::Rebuild(Container &container) : m_container(container)
{
    m_container.m_rebuilding = true;
}

Container::Rebuild::~Rebuild()
{
    m_container.m_rebuilding = false;
    m_container.publish();
}

void Container::publish()
{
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
    if (const int kept = std::min(drawn, now); kept > 0)
        emit m_model->dataChanged(m_model->index(0), m_model->index(kept - 1));
    // The views draw the new instances now; the old ones can go.
    std::vector<Element *> released = std::move(m_released);
    m_released.clear();
    qDeleteAll(released);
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

void Container::renumberFrom(int position)
{
    for (int i = position; i < count(); ++i)
        at(i)->announcePathChange();
}

} // namespace kit
