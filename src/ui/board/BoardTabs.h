#pragma once

#include <QString>
#include <functional>

namespace kit {
class Button;
class Container;
class Element;
} // namespace kit

namespace board {

// The board's two tabs ("btnTrasladosA" for Activos, "btnTrasladosB" for Realizados): which one is
// shown, their colours, and the list refilled and brought to its top when the tab changes.
class BoardTabs {
public:
    // Binds the tab buttons the layout put under `root`; `refill` shows the cards of the tab.
    BoardTabs(kit::Element &root, kit::Container &list, std::function<void()> refill);
    BoardTabs(const BoardTabs &) = delete;
    BoardTabs &operator=(const BoardTabs &) = delete;

    void activos();    // MenuManagement.btnTrasladosActivos
    void realizados(); // MenuManagement.btnTrasladosRealizados
    // A login: "Activos" is the tab shown, nothing refilled yet.
    void reset();

    const QString &current() const { return m_current; }
    bool activosShown() const;

private:
    void select(const QString &tab, kit::Button *selected, kit::Button *deselected);

    kit::Container &m_list;
    std::function<void()> m_refill;
    kit::Button *m_activos;
    kit::Button *m_realizados;
    QString m_current;
};

} // namespace board
