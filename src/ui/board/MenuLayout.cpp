// The board's element tree: the names are the ones the board's code and the scenarios use.
#include "ui/board/BoardChat.h"
#include "ui/board/BoardColors.h"
#include "ui/board/BoardSprites.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/CardTemplates.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/ReasonPanels.h"
#include "ui/transfer/TrasladoPanel.h"
#include "ui/transfer/ReasonFields.h"

#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/ScrollBar.h"

namespace {

// Reasons a bearer gives for going busy; the first asks for the typed text instead.
const QStringList kMotivosOcupado = {
    QStringLiteral("Lo escribiré debajo"),      QStringLiteral("Almuerzo"),
    QStringLiteral("Baño"),                     QStringLiteral("Reunión con supervisor"),
    QStringLiteral("Limpieza de camilla"),      QStringLiteral("Asistiendo a otro servicio"),
};

// An empty caption is not set at all, which suits the buttons that show only a picture or lie over
// other elements.
kit::Button *button(kit::Element *parent, const QString &name, const QString &caption = {})
{
    auto *b = parent->add<kit::Button>(name);
    if (!caption.isEmpty())
        b->setCaption(caption);
    return b;
}

// Hidden from the start: such a panel appears only when some action shows it.
kit::Panel *hiddenPanel(kit::Element *parent, const QString &name)
{
    auto *panel = parent->add<kit::Panel>(name);
    panel->hide();
    return panel;
}

} // namespace

// Builds the whole tree once, as the constructor's first step. The tabs, panels, cards, status and
// refresh objects do not exist yet, so handlers may reach them only when pressed. Binding through
// this, and not through the helper objects themselves, is what makes that order possible.
void MenuManagement::build()
{
    using Handler = void (board::ReasonPanels::*)();
    kit::Element *r = m_root.get();
    r->hide(); // nobody is logged in yet

    // Header.
    lblTitleEncabezado = r->add<kit::Label>(QStringLiteral("lblTitleEncabezado"));
    imgBtnTitle = r->add<kit::Image>(QStringLiteral("imgBtnTitle"), BoardSprites::spriteHome, Qt::white); // on the header
    // One button serves two purposes: onBtnTitle() logs out from the board's own menu and goes
    // back from any other.
    button(r, QStringLiteral("btnTitle"))->bind(QStringLiteral("MenuManagement.onBtnTitle"), [this] { onBtnTitle(); });
    // Over the step screen and the scanner the footer is out of reach: the header leads to the chat.
    auto *btnChatEncabezado = button(r, QStringLiteral("btnChatEncabezado"));
    // Hidden apart from its badge below, so showing the button does not by itself bring up an
    // unread count.
    btnChatEncabezado->hide();
    auto *headerBadge = btnChatEncabezado->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorOcupado);
    headerBadge->add<kit::Label>(QStringLiteral("txtCantidad"));
    headerBadge->hide();

    // Tabs: each has a background picture the tabs colour (BoardTabs binds them).
    button(r, QStringLiteral("btnTrasladosA"), QStringLiteral("Activos"))
        ->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorSeleccionado);
    button(r, QStringLiteral("btnTrasladosB"), QStringLiteral("Realizados"))
        ->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorDeseleccionado);

    pnlContent = r->add<kit::Container>(QStringLiteral("pnlContent"));
    // Registered before any card can be made, since the cards are built from these templates by
    // name.
    board::addCardTemplates(*pnlContent);

    // Indicators: each is pressed as a whole.
    r->add<kit::Label>(QStringLiteral("lblEstadoCamillero"));
    r->add<kit::Image>(QStringLiteral("imgEstadoCamillero"), QString(), BoardColors::colorLibre);
    auto *estado = button(r, QStringLiteral("btnEstadoCamillero"));
    // m_status is still null at this point; it is read when the button is pressed, by which time
    // the constructor has set it.
    estado->bind(QStringLiteral("MenuManagement.btnEstado"), [this] { m_status->btnEstado(); });
    // The status chip's pending mark: shown until the queue has sent the bearer's record.
    estado->add<kit::Image>(QStringLiteral("imgPendiente"), QStringLiteral("pendiente"), Qt::white)->hide();
    r->add<kit::Label>(QStringLiteral("lblEstadoTraslado"));
    r->add<kit::Image>(QStringLiteral("imgEstadoTraslado"), QString(), BoardColors::colorSinTraslado);
    button(r, QStringLiteral("btnEstadoTraslado"))
        ->bind(QStringLiteral("MenuManagement.btnEstadoTraslado"), [this] { m_status->btnEstadoTraslado(); });

    // Footer labels.
    r->add<kit::Label>(QStringLiteral("lblFechaPie"));
    r->add<kit::Label>(QStringLiteral("lblHoraPie"));

    // The board itself, with the footer's chat button and its unread badge.
    pnlMenu = hiddenPanel(r, QStringLiteral("pnlMenu"));
    // The footer is a child of pnlMenu, so its chat button is hidden and shown together with the
    // board.
    auto *pie = pnlMenu->add<kit::Panel>(QStringLiteral("pnlPie"));
    auto *chat = button(pie, QStringLiteral("btnChat")); // BoardChat binds both chat buttons
    auto *badge = chat->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorOcupado);
    badge->add<kit::Label>(QStringLiteral("txtCantidad"));
    // Hidden until there is something unread to count; the label inside goes with it.
    badge->hide();

    // Going busy with a reason.
    auto *pnlCambioOcupado = hiddenPanel(r, QStringLiteral("pnlCambioOcupado"));
    pnlCambioOcupado->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("¿Por qué se pone ocupado?"));
    // Adds the fields first: the drop-down looked up next is part of them, and without it the
    // fixed reasons would have nowhere to go.
    transfer::addReasonFields(*pnlCambioOcupado);
    if (auto *dropdown = pnlCambioOcupado->get<kit::Dropdown>(u"pnlElementos/Dropdown"))
        dropdown->setOptions(kMotivosOcupado);
    auto *volver = button(pnlCambioOcupado, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"));
    volver->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorDeseleccionado);
    volver->bind(QStringLiteral("MenuManagement.onVolverCambioOcupado"), [this] { m_status->onVolverCambioOcupado(); });
    auto *aceptar = button(pnlCambioOcupado, QStringLiteral("btnAceptar"), QStringLiteral("PONERME OCUPADO"));
    aceptar->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorOcupado);
    aceptar->bind(QStringLiteral("MenuManagement.btnCambioOcupadoOk"), [this] { m_status->btnCambioOcupadoOk(); });

    // Cancelling and postponing a transfer: the transfer in full, and a reason.
    auto reasonPanel = [&](const QString &name, const QString &title, const QString &action, const QString &ok,
                           const QString &back, Handler okHandler, Handler backHandler) {
        // Makes one panel for either action, so both have the same element names inside and the
        // shared code that fills reasons and transfer details works on each. Only the texts, the
        // bound names and the two handlers differ.
        auto *panel = hiddenPanel(r, name);
        panel->add<kit::Label>(QStringLiteral("lblTitulo"), title);
        // This provides the detail area that is filled with the chosen transfer whenever the panel
        // opens.
        transfer::addTrasladoPanel(*panel);
        // No reasons are set here, unlike in the busy panel: they depend on the action and are
        // loaded from the service at each opening.
        transfer::addReasonFields(*panel);
        auto *volver = button(panel, QStringLiteral("btnVolver"), QStringLiteral("VOLVER"));
        volver->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorDeseleccionado);
        // The member pointer is copied into the handler because this lambda's parameters are gone
        // when the button is pressed. m_panels is likewise read only then: for "pnlPausar" a press
        // on back calls btnPausarTrasladoVolver() on the object held at that moment.
        volver->bind(back, [this, backHandler] { (m_panels.get()->*backHandler)(); });
        auto *aceptar = button(panel, QStringLiteral("btnAceptar"), action);
        aceptar->add<kit::Image>(QStringLiteral("Image"), QString(), BoardColors::colorOcupado);
        // Same rule as for the back button: the pointer is captured by value and the target object
        // is looked up at the press.
        aceptar->bind(ok, [this, okHandler] { (m_panels.get()->*okHandler)(); });
        return panel;
    };
    // The bound names keep the "MenuManagement." prefix although the handlers belong to
    // ReasonPanels. They identify the actions by text, so renaming one affects whoever refers to
    // it by that name.
    reasonPanel(QStringLiteral("pnlCancelar"), QStringLiteral("¿Por qué cancela el traslado?"),
                              QStringLiteral("CANCELAR TRASLADO"), QStringLiteral("MenuManagement.btnCancelarTrasladoOk"),
                              QStringLiteral("MenuManagement.btnCancelarTrasladoVolver"),
                              &board::ReasonPanels::btnCancelarTrasladoOk, &board::ReasonPanels::btnCancelarTrasladoVolver);
    // The order of the last two arguments matters: the OK handler comes before the back handler.
    // Both have the same type, so the compiler would not notice a swap.
    reasonPanel(QStringLiteral("pnlPausar"), QStringLiteral("¿Por qué posterga el traslado?"),
                            QStringLiteral("POSTERGAR"), QStringLiteral("MenuManagement.btnPausarTrasladoOk"),
                            QStringLiteral("MenuManagement.btnPausarTrasladoVolver"),
                            &board::ReasonPanels::btnPausarTrasladoOk, &board::ReasonPanels::btnPausarTrasladoVolver);

    // Made last, once both chat buttons and their badges are in the tree, because it is given the
    // root and binds those buttons.
    m_chat = std::make_unique<board::BoardChat>(m_services.clock, *this, *r);
}
