#pragma once

#include "ui/kit/Element.h"

#include <QStringList>

namespace kit {

// A drop-down list. The selected index is kept within the options; with no options it is 0 and
// nothing is selected.
class Dropdown : public Element {
    Q_OBJECT
    Q_PROPERTY(QStringList options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)

public:
    explicit Dropdown(const QString &name);
    QString kind() const override { return QStringLiteral("Dropdown"); }

    QStringList options() const { return m_options; }
    // New options keep the index (clamped) and refresh the shown value.
    void setOptions(const QStringList &options);
    void clearOptions() { setOptions({}); }
    void addOptions(const QStringList &options) { setOptions(m_options + options); }

    int selectedIndex() const { return m_index; }
    void setSelectedIndex(int index);
    QString selectedText() const;

    // The value drawn in the closed list; brought up to date by every change made through this
    // class, and by refresh() after anything else.
    QString shownText() const { return m_shownText; }
    Q_INVOKABLE void refresh();

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);

    // From QML (and scenarios): the bearer picked an option.
    Q_INVOKABLE void choose(int index);

signals:
    void optionsChanged();
    void selectedIndexChanged();
    void shownTextChanged();
    void interactableChanged();
    void chosen(int index);

protected:
    void copyOwnState(const Element &from) override;

private:
    int clamped(int index) const;

    QStringList m_options;
    QString m_shownText;
    int m_index = 0;
    bool m_interactable = true;
};

} // namespace kit
