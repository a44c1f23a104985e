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
    // (the cleared ones leave the tree) but views hear nothing. When it ends, an instance that
    // stands where one of the same template stood before gives its state to that old object,
    // which takes its place again (so bindings hear only of what changed); views hear of the rows
    // added or removed and of each row that holds another object; then the instances not kept
    // are destroyed. So a list rebuilt whole keeps its drawn rows and where it was scrolled, and a
    // rebuild that changed nothing costs the views nothing. Pointers to instances added during
    // the rebuild are good until it ends; read the instances again after.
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

    // A refill walks the list from its first instance: at each position keep() leaves the instance
    // there as it stands (views and bindings hear nothing of it), make() builds a new one for it,
    // in no tree until the refill ends. Then a made instance whose position holds one of the same
    // template gives its state to that one, which stays (bindings hear only of what changed);
    // otherwise it takes the position; the instances past the last position walked go. Views hear
    // of each row that holds another object and of the rows added or removed. So a list refilled
    // with what it held costs a walk and nothing more.
    class Refill {
    public:
        explicit Refill(Container &container) : m_container(container) {}
        ~Refill();
        Refill(const Refill &) = delete;
        Refill &operator=(const Refill &) = delete;

        // The instance at the next position, left as it is; nullptr (nothing walked) past the end.
        Element *keep();
        // A new instance for the next position; nullptr (nothing walked) for an unknown template.
        Element *make(const QString &templateName);
        // The positions walked so far: the next one's.
        int position() const { return m_next; }

    private:
        Container &m_container;
        int m_next = 0;
        std::vector<std::pair<int, Element *>> m_made;
    };
    [[nodiscard]] Refill refill() { return Refill(*this); }
    // The first instance whose tag is `tag`, or nullptr.
    Element *firstTagged(const QString &tag) const;
    // Asks the view to scroll until the instance is in sight.
    void showInstance(int position) { emit showRequested(position); }
    // Asks the view to go back to its first instance: the list now holds other things.
    void showStart() { emit startRequested(); }

    ContainerModel *model() const { return m_model; }
    QString segmentOf(const Element *child) const override;

signals:
    void showRequested(int position);
    void startRequested();

protected:
    Element *findSegment(QStringView segment) const override;
    bool sameShape(const Element &) const override { return false; } // instances are not taken over

private:
    QObject *modelObject() const;
    void renumberFrom(int position);
    Element *instantiate(const QString &templateName) const;

    void publish();

    QHash<QString, Template> m_templates;
    ContainerModel *m_model;
    bool m_rebuilding = false;
    std::vector<Element *> m_released; // instances a rebuild took out, by their old position
    std::vector<Element *> m_discarded; // instances a rebuild removed otherwise, or replaced
    int m_changed = 0;                 // the first position a removal inside a rebuild moved
};

} // namespace kit
