// The dialog panels of the layout, named as the screens and the scenario runner find them.

#include "ui/dialogs/DialogColors.h"
#include "ui/dialogs/DialogManagement.h"

#include "ui/kit/Animator.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/kit/Toggle.h"

namespace {

// Builds the part the filled dialogs share. The child names are a contract with fill() and
// SetIcon(), which look them up by these strings and skip one they can't find, so a renamed child
// would just stay blank.
kit::Panel *addDialog(kit::Element &root, const char *name)
{
    auto *panel = root.add<kit::Panel>(QString::fromLatin1(name));
    panel->hide();
    panel->add<kit::Image>(QStringLiteral("Image"));
    panel->add<kit::Label>(QStringLiteral("Titulo"));
    panel->add<kit::Label>(QStringLiteral("Text"));
    return panel;
}

} // namespace

DialogManagement::DialogManagement(platform::Services &services, kit::Registry &registry)
    : spriteOk{QStringLiteral("ok"), DialogColors::colorOk},
      spriteCancel{QStringLiteral("cancel"), DialogColors::colorCancel},
      spriteWarning{QStringLiteral("warning"), DialogColors::colorWarning},
      spriteInfo{QStringLiteral("info"), DialogColors::colorInfo},
      spriteQuestion{QStringLiteral("question"), DialogColors::colorQuestion}, m_services(services),
      m_registry(registry), m_root(std::make_unique<kit::Element>(QStringLiteral("DialogManagement")))
{
    // Needs m_root, which the initializer list has made. The registry gets the tree only once it
    // is complete.
    build();
    m_registry.registerRoot(*m_root);
}

// The root leaves the registry by itself when it is destroyed.
DialogManagement::~DialogManagement() = default;

// Creates the panels hidden and wires each button to its handler; the public panel pointers are
// null until this has run.
void DialogManagement::build()
{
    kit::Element &root = *m_root;
    // The main answer of a dialog has the layout's strong fill; the other one a light fill.
    enum Weight { Main, Secondary };
    // The handler text and the member pointer travel separately: the text only names the binding,
    // as in "DialogManagement.onBtnOk", while the pointer decides what runs, so the two have to be
    // changed together.
    auto button = [this](kit::Panel *panel, const char *name, const char *handler, void (DialogManagement::*slot)(),
                         Weight weight, const QString &caption = {}) {
        auto *b = panel->add<kit::Button>(QString::fromLatin1(name));
        b->bind(QStringLiteral("DialogManagement.") + QLatin1String(handler), [this, slot] { (this->*slot)(); });
        // Even an empty caption creates the button's label, ready for the text a Show call
        // supplies later.
        b->setCaption(caption);
        // Only a secondary button gets the Image child that Button::background() looks for.
        if (weight == Secondary)
            b->add<kit::Image>(QStringLiteral("Image"), QString(), DialogColors::colorSecondaryButton);
    };

    // The shared layer is drawn behind the dialog panels, not around them: a dialog opened from a
    // callback stays visible and answerable after its handler hides the layer.
    pnlDialog = root.add<kit::Panel>(QStringLiteral("pnlDialog"));
    pnlDialog->hide();

    pnlDialogSimple = addDialog(root, "pnlDialogSimple");
    pnlDialogSimple->add<kit::Animator>(QStringLiteral("Animator"));
    // The caption is fixed here because ShowSimpleDialog takes none.
    button(pnlDialogSimple, "btnOk", "onBtnOk", &DialogManagement::onBtnOk, Main, QStringLiteral("Aceptar"));

    pnlDialogYesNo = addDialog(root, "pnlDialogYesNo");
    button(pnlDialogYesNo, "btnYes", "onBtnYes", &DialogManagement::onBtnYes, Main);
    button(pnlDialogYesNo, "btnNo", "onBtnNo", &DialogManagement::onBtnNo, Secondary);

    // The button names match the plain yes/no panel, but the strong fill moves to No. The handlers
    // differ because each closes its own panel, though both pairs run _onYes and _onNo.
    pnlDialogYesNoInverted = addDialog(root, "pnlDialogYesNoInverted");
    button(pnlDialogYesNoInverted, "btnYes", "onBtnYesInverted", &DialogManagement::onBtnYesInverted, Secondary);
    button(pnlDialogYesNoInverted, "btnNo", "onBtnNoInverted", &DialogManagement::onBtnNoInverted, Main);

    pnlDialogAlternativeDefault = addDialog(root, "pnlDialogAlternativeDefault");
    button(pnlDialogAlternativeDefault, "btnDefault", "onBtnDefault", &DialogManagement::onBtnDefault, Main);
    button(pnlDialogAlternativeDefault, "btnAlternative", "onBtnAlternative", &DialogManagement::onBtnAlternative,
           Secondary);

    // Both options carry the main weight, so neither is marked as the preferred answer.
    pnlDialogOptions = addDialog(root, "pnlDialogOptions");
    button(pnlDialogOptions, "btnOption1", "onBtnOption1", &DialogManagement::onBtnOption1, Main);
    button(pnlDialogOptions, "btnOption2", "onBtnOption2", &DialogManagement::onBtnOption2, Main);

    pnlDialogLogout = addDialog(root, "pnlDialogLogout");
    // Read by onBtnLogoutYes and switched off by each ShowLogoutDialog.
    pnlDialogLogout->add<kit::Toggle>(QStringLiteral("chkTurno"));
    button(pnlDialogLogout, "btnYes", "onBtnLogoutYes", &DialogManagement::onBtnLogoutYes, Main);
    button(pnlDialogLogout, "btnNo", "onBtnLogoutNo", &DialogManagement::onBtnLogoutNo, Secondary);

    // Everything on the disconnected notice is the layout's own.
    pnlDesconectado = root.add<kit::Panel>(QStringLiteral("pnlDesconectado"));
    pnlDesconectado->hide();
    // addDialog isn't used for this panel: ShowDesconectado changes no text, so the icon, title
    // and message are set once here.
    pnlDesconectado->add<kit::Image>(QStringLiteral("Image"), QStringLiteral("logout"), DialogColors::colorCancel);
    pnlDesconectado->add<kit::Label>(QStringLiteral("Titulo"), QStringLiteral("Desconectado"));
    pnlDesconectado->add<kit::Label>(QStringLiteral("Text"),
                                     QStringLiteral("Su sesión fue cerrada desde la central. Ingrese nuevamente para continuar."));
    button(pnlDesconectado, "btnDesconectado", "onBtnDesconectado", &DialogManagement::onBtnDesconectado, Main,
           QStringLiteral("Aceptar"));
}
