#pragma once

// What the header's title button does on a menu name, registered by the screen that sets that
// name (the step screen its "paso", "cancelar" ...; the scanner "scan" and "scanmanual"; the
// board its "chat"), for as long as that screen lives. The board itself answers its own "menu".

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace shell {

class MenuBack {
public:
    // Where the menu's screen stands: over the board, or in a walk, where it covers the board's
    // footer and the header carries the chat.
    enum class Place { OverBoard, Walk };

    MenuBack(QString menu, Place place, std::function<void()> back);
    ~MenuBack();
    MenuBack(const MenuBack &) = delete;
    MenuBack &operator=(const MenuBack &) = delete;

    // Runs the back of the menu, the one registered last when several are; false when none is.
    static bool run(QStringView menu);
    // A back is registered for the menu (its title button shows the back picture).
    static bool has(QStringView menu);
    // It is the menu of a walk's screen.
    static bool inWalk(QStringView menu);

private:
    static const MenuBack *find(QStringView menu);

    QString m_menu;
    Place m_place;
    std::function<void()> m_back;
    static inline std::vector<MenuBack *> s_backs;
};

} // namespace shell
