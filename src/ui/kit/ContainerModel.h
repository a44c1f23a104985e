#pragma once

#include <QAbstractListModel>

namespace kit {

class Container;

// The instances of a Container as a list model: role "element" (the instance) and role "template"
// (its template name, so a delegate can pick the component that draws it).
class ContainerModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ElementRole = Qt::UserRole + 1, TemplateRole };

    explicit ContainerModel(Container &container);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class Container;
    Container &m_container;
    int m_rows = 0; // the rows views have been told of; a rebuild tells them at its end
};

} // namespace kit
