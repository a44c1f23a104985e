#pragma once

#include "ui/kit/Element.h"

#include <QHash>
#include <functional>

namespace kit {

class ContainerModel;

// A parent of instances made from named element templates, in order (cards, chat bubbles).
// Each instance is a Panel named after its template; in paths it is named by its position from 0.
class Container : public Element {
    Q_OBJECT
    Q_PROPERTY(QObject *model READ modelObject CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY elementsChanged)

public:
    // Fills a fresh instance with the template's elements.
    using Template = std::function<void(Element &instance)>;

    explicit Container(const QString &name);
    ~Container() override;
    QString kind() const override { return QStringLiteral("Container"); }

    void setTemplate(const QString &templateName, Template build);
    bool hasTemplate(const QString &templateName) const { return m_templates.contains(templateName); }

    // Appends a new instance as the last child; nullptr (and a log line) for an unknown template.
    Element *add(const QString &templateName);
    int count() const { return int(children().size()); }
    Element *at(int position) const;
    int positionOf(const Element *instance) const;
    // Destroys instances; views see the rows go before the objects do.
    void removeAt(int position);
    void remove(Element *instance) { removeAt(positionOf(instance)); }
    void clear();

    // A rebuild: while the returned object lives, clear() and add() change the instances at once
    // but views hear nothing; when it ends they hear one change per position (new instances in
    // the rows they already drew) and the rows added or removed, then the old instances are
    // destroyed. So a list that is rebuilt whole keeps its drawn rows and where it was scrolled.
    class Rebuild {
    public:
        explicit Rebuild(Container &container);
        ~Rebuild();
        Rebuild(const Rebuild &) = delete;
        Rebuild &operator=(const Rebuild &) = delete;

    private:
        Container &m_container;
    };
    [[nodiscard]] Rebuild rebuild() { return Rebuild(*this); }
    // The first instance whose tag is `tag`, or nullptr.
    Element *firstTagged(const QString &tag) const;
    // Asks the view to scroll until the instance is in sight.
    void showInstance(int position) { emit showRequested(position); }

    ContainerModel *model() const { return m_model; }
    QString segmentOf(const Element *child) const override;

signals:
    void showRequested(int position);

protected:
    Element *findSegment(QStringView segment) const override;

private:
    QObject *modelObject() const;
    void renumberFrom(int position);

    void publish();

    QHash<QString, Template> m_templates;
    ContainerModel *m_model;
    bool m_rebuilding = false;
    std::vector<Element *> m_released; // instances a rebuild took out, destroyed when it ends
};

} // namespace kit
