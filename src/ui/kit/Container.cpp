#include "ui/kit/Container.h"

#include "ui/kit/ContainerModel.h"
#include "ui/kit/Panel.h"

#include <QLoggingCategory>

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
    const int row = count();
    m_model->beginInsertRows({}, row, row);
    attach(instance, false);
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
    m_model->beginRemoveRows({}, position, position);
    release(instance);
    m_model->endRemoveRows();
    delete instance;
    renumberFrom(position);
}

void Container::clear()
{
    if (count() == 0)
        return;
    m_model->beginResetModel();
    std::vector<Element *> instances = children();
    for (Element *instance : instances)
        release(instance);
    m_model->endResetModel();
    qDeleteAll(instances);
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
