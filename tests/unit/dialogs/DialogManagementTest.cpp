/*
 * Drives the dialog screen through a registry of kit elements: a test opens dialogs with the Show
 * methods, reads panels, labels and sprites back by path, and answers by clicking the button bound
 * to a handler name. The tests fix the order of an answer (the callback runs while its panel is
 * still shown, and hiding follows), the queue behind a dialog that has an action, and the cases
 * where an answer merely closes. Kinds with two buttons share one table, so the same checks run
 * over each of them.
 */
#include "DataTestSupport.h"

#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Animator.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/kit/Toggle.h"

#include <gtest/gtest.h>

namespace {

using Icon = DialogManagement::DialogIcon;

// Members are built in declaration order, so registry has to stay above dialogs, whose constructor
// receives it. The helpers take paths relative to "DialogManagement/" and add that prefix
// themselves.
struct DialogRoot : datatest::UnitPlatform {
    kit::Registry registry;
    DialogManagement dialogs{services, registry};
    QStringList calls;

    // A callback that records its name and whether its panel and the shared layer were shown.
    DialogManagement::Action record(const QString &name, const QString &panel)
    {
        // Visibility is read when the callback runs, not when record() is called, so the text
        // tells what was on screen at the moment of the answer. "A panel=1 layer=1" means both
        // were still shown; had hiding come first, it would read 0. The lambda keeps this, so the
        // root must outlive it.
        return [this, name, panel] {
            calls << QStringLiteral("%1 panel=%2 layer=%3").arg(name).arg(shown(panel)).arg(shown(QStringLiteral("pnlDialog")));
        };
    }
    // The path must name an element in the registry, as the result of find() is dereferenced
    // directly.
    bool shown(const QString &path) const { return registry.find(QStringLiteral("DialogManagement/") + path)->shown(); }
    QString text(const QString &path) const
    {
        return registry.get<kit::Label>(QStringLiteral("DialogManagement/") + path)->text();
    }
    QString sprite(const QString &panel) const
    {
        return registry.get<kit::Image>(QStringLiteral("DialogManagement/") + panel + QStringLiteral("/Image"))->sprite();
    }
    // Clicks the bound button instead of calling the handler, so the binding is tested as well.
    // The result is false both when no button is bound to the name and when click() refuses, which
    // is why tests that depend on the press assert it.
    bool press(const QString &handler)
    {
        auto *button = registry.buttonBoundTo(QStringLiteral("DialogManagement.") + handler);
        return button && button->click();
    }
    QString animation() const
    {
        return registry.get<kit::Animator>(u"DialogManagement/pnlDialogSimple/Animator")->state();
    }
};

// One two-button kind: how to open it, where it shows, and its two buttons with their captions.
struct TwoButtonCase {
    const char *panel;
    const char *firstButton, *secondButton;     // caption elements
    const char *firstHandler, *secondHandler;   // bound handlers
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // one adapts the signature of its own Show method.
    void (*show)(DialogManagement &, DialogManagement::Action, DialogManagement::Action);
};

// Title, message and captions are the same in each row, so the tests compare with fixed strings.
// The element name btnYes occurs in three panels and is only unique with its panel's path, while
// the handler names differ from row to row.
const TwoButtonCase twoButtonCases[] = {
    {"pnlDialogYesNo", "btnYes", "btnNo", "onBtnYes", "onBtnNo",
     [](DialogManagement &d, auto a, auto b) {
         d.ShowYesNoDialog(Icon::QUESTION, "T", "M", "Uno", "Dos", std::move(a), std::move(b));
     }},
    {"pnlDialogYesNoInverted", "btnYes", "btnNo", "onBtnYesInverted", "onBtnNoInverted",
     [](DialogManagement &d, auto a, auto b) {
         d.ShowYesNoInvertedDialog(Icon::QUESTION, "T", "M", "Uno", "Dos", std::move(a), std::move(b));
     }},
    {"pnlDialogAlternativeDefault", "btnDefault", "btnAlternative", "onBtnDefault", "onBtnAlternative",
     [](DialogManagement &d, auto a, auto b) {
         d.ShowDefaultAlternativeDialog(Icon::QUESTION, "T", "M", "Uno", "Dos", std::move(a), std::move(b));
     }},
    {"pnlDialogOptions", "btnOption1", "btnOption2", "onBtnOption1", "onBtnOption2",
     [](DialogManagement &d, auto a, auto b) {
         d.ShowOptionsDialog(Icon::QUESTION, "T", "M", "Uno", "Dos", std::move(a), std::move(b));
     }},
    {"pnlDialogLogout", "btnYes", "btnNo", "onBtnLogoutYes", "onBtnLogoutNo",
     [](DialogManagement &d, auto a, auto b) {
         // The first callback of the logout dialog receives a bool, which this wrapper drops so
         // that the row fits the common signature.
         d.ShowLogoutDialog(Icon::QUESTION, "T", "M", "Uno", "Dos", [a](bool) { a(); }, std::move(b));
     }},
};

TEST(DialogManagement, EachTwoButtonKindFillsShowsAndRunsItsCallbackBeforeHiding)
{
    for (const auto &c : twoButtonCases) {
        // Each button gets a fresh root, because one answer closes the dialog: five kinds with two
        // buttons make ten runs.
        for (bool first : {true, false}) {
            SCOPED_TRACE(std::string(c.panel) + (first ? " first" : " second"));
            DialogRoot root;
            const QString panel = QLatin1String(c.panel);
            c.show(root.dialogs, root.record("A", panel), root.record("B", panel));

            EXPECT_TRUE(root.shown(panel));
            EXPECT_TRUE(root.shown("pnlDialog"));
            EXPECT_EQ(root.text(panel + "/Titulo"), "T");
            EXPECT_EQ(root.text(panel + "/Text"), "M");
            EXPECT_EQ(root.text(panel + "/" + c.firstButton + "/Text"), "Uno");
            EXPECT_EQ(root.text(panel + "/" + c.secondButton + "/Text"), "Dos");
            EXPECT_EQ(root.sprite(panel), root.dialogs.spriteQuestion.sprite);

            ASSERT_TRUE(root.press(QLatin1String(first ? c.firstHandler : c.secondHandler)));
            // Comparing the whole list proves three things at once: the pressed button's callback
            // ran, it ran once, and the other button's did not run.
            EXPECT_EQ(root.calls, QStringList{(first ? "A" : "B") + QStringLiteral(" panel=1 layer=1")});
            EXPECT_FALSE(root.shown(panel));
            EXPECT_FALSE(root.shown("pnlDialog"));
        }
    }
}

TEST(DialogManagement, ConnectionErrorIsTheSimpleDialogThatOnlyCloses)
{
    DialogRoot root;
    root.dialogs.showDialogErrorConexion();
    EXPECT_TRUE(root.shown("pnlDialogSimple"));
    EXPECT_TRUE(root.shown("pnlDialog"));
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "Oops!");
    EXPECT_EQ(root.text("pnlDialogSimple/Text"), "Ha ocurrido un error de comunicación con el servidor.");
    EXPECT_EQ(root.sprite("pnlDialogSimple"), root.dialogs.spriteCancel.sprite);
    EXPECT_EQ(root.animation(), "DialogSimpleOpen");

    // No callback was given for this dialog, yet its button must still accept the press and close
    // both the panel and the layer.
    ASSERT_TRUE(root.press("onBtnOk"));
    EXPECT_EQ(root.animation(), "DialogSimpleNone");
    EXPECT_FALSE(root.shown("pnlDialogSimple"));
    EXPECT_FALSE(root.shown("pnlDialog"));
}

TEST(DialogManagement, SimpleDialogCallbackRunsWhileShown)
{
    DialogRoot root;
    root.dialogs.ShowSimpleDialog(Icon::INFO, "T", "M", root.record("ok", "pnlDialogSimple"));
    EXPECT_EQ(root.sprite("pnlDialogSimple"), root.dialogs.spriteInfo.sprite);
    root.press("onBtnOk");
    EXPECT_EQ(root.calls, QStringList{"ok panel=1 layer=1"});
}

TEST(DialogManagement, LogoutYesPassesTheShiftToggleWhichStartsOffEachTime)
{
    DialogRoot root;
    auto *toggle = root.registry.get<kit::Toggle>(u"DialogManagement/pnlDialogLogout/chkTurno");
    // The second round opens right after one that left the toggle on, so it is the round that
    // proves the reset.
    for (bool on : {true, false, true}) {
        // Empty until the callback runs, so in the round that answers false a callback that never
        // ran is not mistaken for a false answer.
        std::optional<bool> answer;
        root.dialogs.ShowLogoutDialog(Icon::QUESTION, "T", "M", "Si", "No", [&](bool t) { answer = t; });
        EXPECT_FALSE(toggle->isOn()) << "left on by the one who answered before";
        toggle->flip(on);
        root.press("onBtnLogoutYes");
        EXPECT_EQ(answer, on);
        EXPECT_FALSE(root.shown("pnlDialogLogout"));
    }
}

TEST(DialogManagement, AnAnswerAfterItsSessionHasEndedOnlyCloses)
{
    datatest::UnitRoot data;
    DialogRoot root;
    // Each next() begins another session generation. A dialog belongs to the generation current
    // when it was asked, so the two below, asked before the second next(), lose their callbacks
    // although their buttons still close them.
    data.gdm.sessionGeneration().next(); // a bearer logs in
    root.dialogs.ShowYesNoDialog(Icon::QUESTION, "T", "M", "Si", "No", [&] { root.calls << "yes"; });
    // This one waits behind the yes/no dialog, which has actions, so the test covers a waiting
    // dialog of an ended session as well as an open one.
    root.dialogs.ShowSimpleDialog(Icon::INFO, "T", "M", [&] { root.calls << "ok"; });
    data.gdm.sessionGeneration().next(); // ... and leaves
    root.press("onBtnYes");
    root.press("onBtnOk");
    EXPECT_TRUE(root.calls.isEmpty());
    EXPECT_FALSE(root.shown("pnlDialog"));

    // One asked after the logout answers as usual.
    root.dialogs.ShowSimpleDialog(Icon::INFO, "T", "M", [&] { root.calls << "ok"; });
    root.press("onBtnOk");
    EXPECT_EQ(root.calls, QStringList{"ok"});
}

TEST(DialogManagement, CloseAllClosesEveryDialogUnanswered)
{
    DialogRoot root;
    root.dialogs.ShowLogoutDialog(Icon::QUESTION, "T", "M", "Si", "No", [&](bool) { root.calls << "yes"; });
    // Waits behind the logout dialog. closeAll() has to drop it too, or closing the first would
    // bring this one up.
    root.dialogs.ShowSimpleDialog(Icon::INFO, "T", "M", [&] { root.calls << "ok"; });
    root.dialogs.ShowDesconectado([&] { root.calls << "desconectado"; });
    root.dialogs.closeAll();
    for (const char *panel : {"pnlDialog", "pnlDialogSimple", "pnlDialogLogout", "pnlDesconectado"})
        EXPECT_FALSE(root.shown(QString::fromLatin1(panel))) << panel;
    // The handlers are called directly, so the result does not hang on whether a button of a
    // closed dialog accepts a click: the stored callbacks themselves must be gone.
    root.dialogs.onBtnLogoutYes();
    root.dialogs.onBtnOk();
    root.dialogs.onBtnDesconectado();
    EXPECT_TRUE(root.calls.isEmpty());
}

TEST(DialogManagement, ADialogAskedWhileOneWithAnActionIsOpenWaitsForIt)
{
    // Each kind with an action, answered by its first button, and a push's information arriving
    // over it; then the same kind asked again over itself.
    for (const auto &c : twoButtonCases) {
        for (bool sameKind : {false, true}) {
            SCOPED_TRACE(std::string(c.panel) + (sameKind ? " over itself" : " under a push"));
            DialogRoot root;
            const QString panel = QLatin1String(c.panel);
            c.show(root.dialogs, root.record("first", panel), root.record("first no", panel));
            if (sameKind)
                c.show(root.dialogs, root.record("second", panel), root.record("second no", panel));
            else
                root.dialogs.ShowSimpleDialog(Icon::INFO, "Nuevo traslado", "Tiene un traslado asignado");
            EXPECT_EQ(root.text(panel + "/Titulo"), "T");
            EXPECT_FALSE(root.shown("pnlDialogSimple"));

            // One press both answers the open dialog and brings up the waiting one, so the next
            // panel and the shared layer are checked straight after it.
            ASSERT_TRUE(root.press(QLatin1String(c.firstHandler)));
            EXPECT_EQ(root.calls, QStringList{"first panel=1 layer=1"});
            const QString next = sameKind ? panel : QStringLiteral("pnlDialogSimple");
            EXPECT_TRUE(root.shown(next));
            EXPECT_TRUE(root.shown("pnlDialog"));
            ASSERT_TRUE(root.press(QLatin1String(sameKind ? c.firstHandler : "onBtnOk")));
            // The push carries no callback, so the count stays at 1 there; over itself, the second
            // dialog adds its own call and makes it 2.
            EXPECT_EQ(root.calls.size(), sameKind ? 2 : 1);
            if (sameKind) {
                EXPECT_EQ(root.calls.last(), "second panel=1 layer=1");
            }
            EXPECT_FALSE(root.shown(next));
            EXPECT_FALSE(root.shown("pnlDialog"));
        }
    }
}

TEST(DialogManagement, WaitingDialogsShowOneAtATimeInTheOrderAsked)
{
    DialogRoot root;
    // Only this first dialog is opened at once; its action makes Uno, Dos and Tres wait. The
    // presses then walk the queue: Ok brings Uno, Ok brings Dos, No brings Tres.
    root.dialogs.ShowSimpleDialog(Icon::OK, "Postergado", "M", [&] { root.calls << "postergado"; });
    root.dialogs.ShowSimpleDialog(Icon::INFO, "Uno", "M");
    root.dialogs.ShowLogoutDialog(Icon::QUESTION, "Dos", "M", "Si", "No", {}, [&] { root.calls << "no"; });
    root.dialogs.ShowSimpleDialog(Icon::INFO, "Tres", "M");
    root.press("onBtnOk");
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "Uno");
    // Uno has no action to protect, yet Dos still waits for its answer: what is queued comes up
    // one press at a time.
    EXPECT_FALSE(root.shown("pnlDialogLogout"));
    root.press("onBtnOk");
    EXPECT_TRUE(root.shown("pnlDialogLogout"));
    EXPECT_FALSE(root.shown("pnlDialogSimple"));
    root.press("onBtnLogoutNo");
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "Tres");
    EXPECT_EQ(root.calls, (QStringList{"postergado", "no"}));

    // Without an action to keep, a dialog is filled again by the next of its kind.
    root.dialogs.ShowSimpleDialog(Icon::OK, "Cuatro", "M", [&] { root.calls << "cuatro"; });
    // Tres was open without an action, so Cuatro takes its place at once. Tres does not return
    // afterwards: a single press leaves the layer hidden.
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "Cuatro");
    root.press("onBtnOk");
    EXPECT_EQ(root.calls.last(), "cuatro");
    EXPECT_FALSE(root.shown("pnlDialog"));
}

TEST(DialogManagement, ADialogOpenedFromACallbackFollowsItsOwnWithTheSharedLayer)
{
    DialogRoot root;
    // The callback runs while the yes/no panel is still shown, so the new dialog is asked before
    // the old one hides. The hiding that follows must not take the new dialog or its layer along.
    root.dialogs.ShowYesNoDialog(Icon::QUESTION, "T", "M", "Si", "No", [&] {
        root.dialogs.ShowSimpleDialog(Icon::OK, "Hecho", "M");
    });
    root.press("onBtnYes");
    EXPECT_TRUE(root.shown("pnlDialogSimple"));
    EXPECT_FALSE(root.shown("pnlDialogYesNo"));
    EXPECT_TRUE(root.shown("pnlDialog"));
    EXPECT_TRUE(root.press("onBtnOk"));

    // The harder case: the callback asks for the same kind, so the panel being closed is also the
    // one that has to show the new text.
    root.dialogs.ShowSimpleDialog(Icon::OK, "T", "M", [&] { root.dialogs.ShowSimpleDialog(Icon::OK, "Otra", "M"); });
    root.press("onBtnOk");
    EXPECT_TRUE(root.shown("pnlDialogSimple"));
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "Otra");
}

TEST(DialogManagement, DisconnectedNoticeStandsAloneWithoutTheSharedLayer)
{
    DialogRoot root;
    root.dialogs.ShowDesconectado(root.record("off", "pnlDesconectado"));
    EXPECT_TRUE(root.shown("pnlDesconectado"));
    EXPECT_FALSE(root.shown("pnlDialog"));

    // Its button hides the notice alone: a dialog opened meanwhile keeps its layer.
    root.dialogs.ShowSimpleDialog(Icon::OK, "T", "M");
    ASSERT_TRUE(root.press("onBtnDesconectado"));
    // The layer=1 comes from the simple dialog, not from the notice. It also shows that the simple
    // dialog did not wait, although the notice has an action.
    EXPECT_EQ(root.calls, QStringList{"off panel=1 layer=1"});
    EXPECT_FALSE(root.shown("pnlDesconectado"));
    EXPECT_TRUE(root.shown("pnlDialogSimple"));
    EXPECT_TRUE(root.shown("pnlDialog"));
}

TEST(DialogManagement, IconOutsideTheTableKeepsThePicture)
{
    DialogRoot root;
    root.dialogs.ShowSimpleDialog(Icon::WARNING, "T", "M");
    // The first dialog has no action, so this one fills the same panel immediately. The title T2
    // proves that the call took effect and that the old picture alone was kept.
    root.dialogs.ShowSimpleDialog(static_cast<Icon>(7), "T2", "M2");
    EXPECT_EQ(root.sprite("pnlDialogSimple"), root.dialogs.spriteWarning.sprite);
    EXPECT_EQ(root.text("pnlDialogSimple/Titulo"), "T2");
}

} // namespace
