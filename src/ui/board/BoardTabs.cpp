/*
 * Switches the board between its two tabs, with m_current naming the one shown. Both buttons end
 * in select(), which recolours them, stores the tab and refills the list. Until reset() or a first
 * press m_current is empty, so neither tab counts as shown.
 */
#include "ui/board/BoardTabs.h"

#include "ui/board/BoardColors.h"

#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"

namespace board {

namespace {

const QString kActivos = QStringLiteral("Activos");
const QString kRealizados = QStringLiteral("Realizados");

} // namespace

BoardTabs::BoardTabs(kit::Element &root, kit::Container &list, std::function<void()> refill)
    : m_list(list), m_refill(std::move(refill)), m_activos(root.get<kit::Button>(u"btnTrasladosA")),
      m_realizados(root.get<kit::Button>(u"btnTrasladosB"))
{
    m_activos->bind(QStringLiteral("MenuManagement.btnTrasladosActivos"), [this] { activos(); });
    m_realizados->bind(QStringLiteral("MenuManagement.btnTrasladosRealizados"), [this] { realizados(); });
}

void BoardTabs::activos()
{
    select(kActivos, m_activos, m_realizados);
}

void BoardTabs::realizados()
{
    select(kRealizados, m_realizados, m_activos);
}

void BoardTabs::reset()
{
    // Colours and cards stay as they are until a tab is selected.
    m_current = kActivos;
}

bool BoardTabs::activosShown() const
{
    return m_current == kActivos;
}

void BoardTabs::select(const QString &tab, kit::Button *selected, kit::Button *deselected)
{
    if (auto *image = selected->background())
        image->setColor(BoardColors::colorSeleccionado);
    if (auto *image = deselected->background())
        image->setColor(BoardColors::colorDeseleccionado);
    // Compared before m_current is overwritten, and stored before the refill, which needs the new
    // tab. Pressing the same tab refills but keeps the scroll position.
    const bool otherTab = tab != m_current;
    m_current = tab;
    m_refill();
    // The other tab's list starts at its top, not where this one was scrolled.
    if (otherTab)
        m_list.showStart();
}

} // namespace board
