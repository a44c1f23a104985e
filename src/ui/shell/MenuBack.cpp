/*
 * Keeps a static list of the live instances: each adds itself when built and removes itself when
 * destroyed. Lookups go from the newest to the oldest, so a later registration hides an earlier
 * one for the same menu until it is gone.
 */
#include "ui/shell/MenuBack.h"

#include <algorithm>

namespace shell {

MenuBack::MenuBack(QString menu, Place place, std::function<void()> back)
    : m_menu(std::move(menu)), m_place(place), m_back(std::move(back))
{
    s_backs.push_back(this);
}

MenuBack::~MenuBack()
{
    // The list holds bare pointers, so an entry left behind would dangle.
    std::erase(s_backs, this);
}

const MenuBack *MenuBack::find(QStringView menu)
{
    const auto it = std::find_if(s_backs.rbegin(), s_backs.rend(), [menu](const MenuBack *b) { return b->m_menu == menu; });
    return it == s_backs.rend() ? nullptr : *it;
}

bool MenuBack::run(QStringView menu)
{
    const MenuBack *back = find(menu);
    if (!back)
        return false;
    // A copy: the back may end the screen that registered it.
    const auto action = back->m_back;
    action();
    return true;
}

bool MenuBack::has(QStringView menu)
{
    return find(menu) != nullptr;
}

bool MenuBack::inWalk(QStringView menu)
{
    const MenuBack *back = find(menu);
    return back && back->m_place == Place::Walk;
}

} // namespace shell
