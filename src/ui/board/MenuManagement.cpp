/*
 * Ties the board together: it owns the element tree and the helper objects for tabs, reason
 * panels, cards, status and refresh, and passes calls on to them. The constructor builds the tree
 * before the helpers that work on it, and init() puts the board into its starting state at each
 * login. The current menu name decides what the title button does, and _trasladoEnCurso holds the
 * transfer in progress, which each rebuild of the cards works out again.
 */
#include "ui/board/MenuManagement.h"

#include "ui/board/BoardCards.h"
#include "ui/board/BoardChat.h"
#include "ui/board/BoardColors.h"
#include "ui/board/BoardRefresh.h"
#include "ui/board/BoardSprites.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/BoardTabs.h"
#include "ui/board/ReasonPanels.h"
#include "ui/shell/MenuBack.h"

#include "data/GenericDataManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/kit/ScrollBar.h"

namespace {

const QString kTitulo = QStringLiteral("CAMILLEROS\n<size=26>TRASLADOS ASIGNADOS</size>");
// The name of the board's own menu; any other value of _menuActual means that a screen lies over
// the board.
const QString kMenu = QStringLiteral("menu");

} // namespace

MenuManagement::MenuManagement(platform::Services &services, kit::Registry &registry, store::Storage &storage)
    : m_services(services), m_registry(registry), m_storage(storage),
      m_root(std::make_unique<kit::Panel>(QStringLiteral("MenuManagement")))
{
    // The order below is fixed: the helpers take elements of the tree, the cards and the status
    // need m_panels, and the refresh needs m_cards. The tabs' callback uses m_cards, so it must
    // not run before the constructor is done.
    build();
    m_tabs = std::make_unique<board::BoardTabs>(*m_root, *pnlContent, [this] { populateGrid(); });
    m_panels = std::make_unique<board::ReasonPanels>(m_services, *m_root, *this);
    m_cards = std::make_unique<board::BoardCards>(m_services, *pnlContent, *m_panels);
    m_status = std::make_unique<board::BoardStatus>(m_services, *m_root, *this, *m_panels);
    m_refresh = std::make_unique<board::BoardRefresh>(m_services, *m_root, *m_cards, *this);
    m_registry.registerRoot(*m_root);
}

MenuManagement::~MenuManagement()
{
    // Stopped while the cards and the tree it refers to still exist.
    m_refresh->stop();
}

kit::Panel *MenuManagement::pnlLogin() const
{
    return m_registry.get<kit::Panel>(u"LoginManagement/pnlLogin");
}

// Null when there is no LoginCalls object, so callers must check it.
records::Ref<records::UsuarioCamillero> MenuManagement::login() const
{
    auto *calls = data::LoginCalls::current();
    return calls ? calls->getLogin() : nullptr;
}

void MenuManagement::init()
{
    // A login: what the last session left in flight no longer reaches this one.
    if (auto *service = data::GenericDataManagement::Instance())
        service->sessionGeneration().next();
    setTitleHome();
    m_refresh->refrescarDiaYHora();
    m_status->followStatusWrites();
    followTransferFates();
    m_root->show();
    pnlMenu->show();
    _menuActual = kMenu;
    // What the last session left is dropped before the refresh starts, so its cards, its transfer
    // and its pending alerts do not carry over.
    m_cards->forget();
    _trasladoEnCurso.reset();
    m_newTransfers.forget();
    _nuevos.clear();
    m_tabs->reset();
    setEstadoCamillero(true);
    setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    StartRefresh();
    m_tabs->activos();
    m_root->get<kit::Image>(u"imgEstadoTraslado")->setColor(BoardColors::colorSinTraslado);
}

void MenuManagement::setTitleHome()
{
    lblTitleEncabezado->setText(kTitulo);
    imgBtnTitle->setSprite(BoardSprites::spriteHome);
}

// The name is stored before the chat and the tabs hear of it. A name that is neither the board's
// nor known to MenuBack leaves the title picture alone.
void MenuManagement::setMenuActual(const QString &name)
{
    _menuActual = name;
    m_chat->followMenu(name);
    if (name == kMenu) {
        setTitleHome();
        m_tabs->activos();
    } else if (shell::MenuBack::has(name)) {
        imgBtnTitle->setSprite(BoardSprites::spriteBack);
    }
}

void MenuManagement::onBtnTitle()
{
    // Each screen over the board goes back from its own menus.
    const QString menu = _menuActual;
    if (menu == kMenu)
        m_status->onBtnLogout();
    else
        shell::MenuBack::run(menu);
}

void MenuManagement::setEstadoCamillero(bool estado)
{
    m_status->setEstadoCamillero(estado);
}

void MenuManagement::setEstadoTraslado(const QString &estado)
{
    m_status->setEstadoTraslado(estado);
}

void MenuManagement::onReanudarOk(qint32 idEstado)
{
    m_panels->onReanudarOk(idEstado);
}

void MenuManagement::onReanudarSinPausa()
{
    m_panels->onReanudarSinPausa();
}

void MenuManagement::setTrasladoEnCurso(const records::Ref<records::Traslado> &traslado)
{
    _trasladoEnCurso = traslado;
}

void MenuManagement::StartRefresh()
{
    m_refresh->start();
}

// The rebuild may set the transfer again, if the data still shows one in progress.
void MenuManagement::clearTrasladoEnCurso()
{
    _trasladoEnCurso.reset();
    populateGrid();
}
