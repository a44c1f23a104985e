/*
 * Presents the container's children as a flat list whose length is m_rows, the count set by
 * Container, and not the live child count.
 */
#include "ui/kit/ContainerModel.h"

#include "ui/kit/Container.h"

namespace kit {

ContainerModel::ContainerModel(Container &container) : m_container(container) {}

int ContainerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ContainerModel::data(const QModelIndex &index, int role) const
{
    // During a rebuild m_rows can exceed the children left; at() then returns nullptr and the row
    // yields an empty value.
    Element *instance = index.isValid() && index.row() < m_rows ? m_container.at(index.row()) : nullptr;
    if (!instance)
        return {};
    switch (role) {
    case ElementRole:
        return QVariant::fromValue<QObject *>(instance);
    case TemplateRole:
    case Qt::DisplayRole:
        return instance->name();
    default:
        return {};
    }
}

QHash<int, QByteArray> ContainerModel::roleNames() const
{
    return {{ElementRole, "element"}, {TemplateRole, "template"}};
}

} // namespace kit
