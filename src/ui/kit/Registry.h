#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QAnyStringView>
#include <QStringView>
#include <vector>

namespace kit {

class Element;
class Button;

// The element trees of one composition root, each under its controller's name ("DialogManagement",
// "MenuManagement" ...). Controllers own their roots; a root leaves the registry when destroyed.
class Registry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList roots READ rootNames NOTIFY rootsChanged)
    // The platform's text scale (TextScale.h), for the palette.
    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)

public:
    explicit Registry(QObject *parent = nullptr);
    ~Registry() override;

    // The root is found under its own name; a second root of the same name replaces the first.
    void registerRoot(Element &root);
    void unregisterRoot(Element &root);

    QStringList rootNames() const;
    double textScale() const;
    std::vector<Element *> roots() const;
    Element *root(QStringView name) const;

    // "Controller/field/child ..."; nullptr when anything along the way is missing.
    Element *find(QAnyStringView path) const;
    // The same for QML, which is told by name of a path that names no element
    // (QmlWarnings.h): a slip would only leave a control empty or hidden.
    Q_INVOKABLE kit::Element *element(const QString &path) const;
    template <class T>
    T *get(QAnyStringView path) const { return qobject_cast<T *>(find(path)); }

    // Every Button of every tree, in registration and tree order.
    std::vector<Button *> buttons() const;
    // The first button bound to `handler` with `argument` that can be pressed now, else the first
    // so bound at all, else nullptr.
    Button *buttonBoundTo(const QString &handler, const QString &argument = {}) const;

signals:
    void rootsChanged();
    void textScaleChanged();

private:
    std::vector<QPointer<Element>> m_roots;
};

} // namespace kit
