/*
 * Checks the kit's elements as plain objects with nothing drawn: lookup by path, visibility
 * through ancestors, button presses, destruction, the registry across several roots, value limits
 * and the takeover of one subtree's state by another. Most tests start from Tree, a small dialog
 * with a card list, and change it through raw pointers into it. Signal spies count announcements,
 * since a change that makes no difference must stay silent. The registry becomes the parent of its
 * roots but does not own their lifetime.
 */
#include "KitTestSupport.h"
#include "ui/kit/Kit.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A small dialog-like tree: Root/pnlDialog/pnlSimple/{Titulo, btnOk/Text}, plus a card list.
struct Tree {
    // Only the root is held by a smart pointer; the raw pointers below come from add and are valid
    // while their elements stay in the tree. Each initialiser uses a member above it, so the
    // declaration order matters.
    std::unique_ptr<kit::Panel> root = std::make_unique<kit::Panel>("DialogManagement");
    kit::Panel *dialog = root->add<kit::Panel>("pnlDialog");
    kit::Panel *simple = dialog->add<kit::Panel>("pnlSimple");
    kit::Label *title = simple->add<kit::Label>("Titulo", "Oops!");
    kit::Button *ok = simple->add<kit::Button>("btnOk");
    kit::Container *cards = root->add<kit::Container>("pnlContent");

    Tree()
    {
        ok->setCaption("Aceptar");
        cards->setTemplate("prefabTraslado", [](kit::Element &card) {
            card.add<kit::Panel>("pnlOrigen")->add<kit::Label>("lblOrigen");
        });
    }
};

TEST(ElementTree, FindsByPathIncludingContainerPositions)
{
    Tree t;
    t.cards->add("prefabTraslado");
    kit::Element *second = t.cards->add("prefabTraslado");
    auto *secondOrigin = second->get<kit::Label>(u"pnlOrigen/lblOrigen");

    // Two cards exist, so positions 0 and 1 are valid, while 2 and -1 give null instead of
    // wrapping. Empty segments are skipped: "pnlDialog//pnlSimple/" finds pnlSimple, and an empty
    // path gives the starting element itself.
    const struct {
        const char *path;
        kit::Element *expected;
    } cases[] = {
        {"pnlDialog/pnlSimple/Titulo", t.title},
        {"pnlDialog/pnlSimple/btnOk/Text", t.ok->caption()},
        {"pnlContent/1/pnlOrigen/lblOrigen", secondOrigin},
        {"pnlContent/prefabTraslado", t.cards->at(0)}, // by name: the first instance
        {"pnlDialog//pnlSimple/", t.simple},
        {"", t.root.get()},
        {"pnlContent/2/pnlOrigen", nullptr},
        {"pnlContent/-1", nullptr},
        {"pnlDialog/0", nullptr}, // positions only count inside a container
        {"pnlDialog/pnlMissing/Titulo", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(t.root->find(QString::fromUtf8(c.path)), c.expected) << c.path;

    EXPECT_EQ(secondOrigin->path(), "DialogManagement/pnlContent/1/pnlOrigen/lblOrigen");
    EXPECT_EQ(t.ok->caption()->path(), "DialogManagement/pnlDialog/pnlSimple/btnOk/Text");
    EXPECT_EQ(t.root->get<kit::Button>(u"pnlDialog/pnlSimple/Titulo"), nullptr) << "a label is not a button";
    EXPECT_EQ(t.root->get<kit::Label>(u"pnlDialog/pnlSimple/Titulo"), t.title);
    EXPECT_EQ(t.title->kind(), "Label");
}

TEST(ElementTree, ShownInTreeFollowsEveryAncestor)
{
    Tree t;
    QSignalSpy titleTree(t.title, &kit::Element::shownInTreeChanged);

    t.dialog->hide();
    EXPECT_TRUE(t.title->shown());
    EXPECT_FALSE(t.title->shownInTree());
    EXPECT_EQ(titleTree.count(), 1);

    t.simple->hide(); // already hidden higher up: nothing below changes
    EXPECT_EQ(titleTree.count(), 1);
    // pnlSimple was hidden in the meantime, so showing its parent changes nothing for the title.
    // Only showing pnlSimple as well brings it back, which makes two signals over the whole
    // sequence.
    t.dialog->show();
    EXPECT_FALSE(t.title->shownInTree());
    t.simple->show();
    EXPECT_TRUE(t.title->shownInTree());
    EXPECT_EQ(titleTree.count(), 2);
}

TEST(ElementTree, ButtonRunsItsActionOnlyWhenItCanBePressed)
{
    Tree t;
    int runs = 0;
    t.ok->bind("DialogManagement.onBtnOk", [&] { ++runs; });

    // The last field is the expected outcome. The first row meets the three conditions and each
    // later row takes one away: interactable, parent panel shown, button shown.
    const struct {
        bool interactable, panelShown, buttonShown, runs;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const auto &c : cases) {
        runs = 0;
        // The three states are set anew in each round, so nothing carries over from the row
        // before.
        t.ok->setInteractable(c.interactable);
        t.simple->setShown(c.panelShown);
        t.ok->setShown(c.buttonShown);
        EXPECT_EQ(t.ok->click(), c.runs);
        EXPECT_EQ(runs, c.runs ? 1 : 0) << c.interactable << c.panelShown << c.buttonShown;
    }
}

TEST(ElementTree, ButtonActionMayDestroyTheButton)
{
    Tree t;
    // clear() destroys the card, its button and the bound action while click() is still running,
    // so click() must not touch the button or its stored action once the action returns.
    t.cards->setTemplate("card", [&](kit::Element &card) {
        card.add<kit::Button>("btnComenzar")->bind("MenuManagement.onBtnComenzar", [&] { t.cards->clear(); });
    });
    t.cards->add("card");
    EXPECT_TRUE(t.root->get<kit::Button>(u"pnlContent/0/btnComenzar")->click());
    EXPECT_EQ(t.cards->count(), 0);
}

TEST(ElementTree, DestroyingAChildTakesItOutOfTheTree)
{
    Tree t;
    QSignalSpy changed(t.simple, &kit::Element::elementsChanged);
    // t.title dangles from here on and must not be used; the one child left is the button.
    t.simple->destroyChild(t.title);
    EXPECT_EQ(t.root->find(u"pnlDialog/pnlSimple/Titulo"), nullptr);
    EXPECT_EQ(t.simple->children().size(), 1u);
    EXPECT_EQ(changed.count(), 1);
}

TEST(Registry, FindsAcrossRootsAndListsBoundButtons)
{
    kit::Registry registry;
    Tree dialogs;
    auto menu = std::make_unique<kit::Panel>("MenuManagement");
    auto *tabA = menu->add<kit::Button>("btnTrasladosA");
    tabA->bind("MenuManagement.btnTrasladosActivos", [] {});
    registry.registerRoot(*dialogs.root);
    registry.registerRoot(*menu);
    // Bound after its root was registered and still found below, so the order of binding and
    // registering does not matter.
    dialogs.ok->bind("DialogManagement.onBtnOk", [] {});

    EXPECT_EQ(registry.rootNames(), QStringList({"DialogManagement", "MenuManagement"}));
    EXPECT_EQ(registry.find(u"DialogManagement/pnlDialog/pnlSimple/Titulo"), dialogs.title);
    EXPECT_EQ(registry.get<kit::Button>(u"MenuManagement/btnTrasladosA"), tabA);
    EXPECT_EQ(registry.find(u"MenuManagement"), menu.get());
    EXPECT_EQ(registry.find(u"PasosManagement/pnlPaso"), nullptr);
    EXPECT_EQ(registry.buttons().size(), 2u);
    EXPECT_EQ(registry.buttonBoundTo("DialogManagement.onBtnOk"), dialogs.ok);
    EXPECT_EQ(registry.buttonBoundTo("DialogManagement.onBtnOk", "1"), nullptr);

    // Cards bound to one handler differ by argument; a hidden twin does not shadow the shown one.
    menu->add<kit::Button>("hidden")->bind("MenuManagement.onBtnComenzar", [] {}, "0");
    menu->get<kit::Button>(u"hidden")->hide();
    auto *shown = menu->add<kit::Button>("shown");
    shown->bind("MenuManagement.onBtnComenzar", [] {}, "0");
    // The hidden button was added first with the same handler and argument, so a search that
    // stopped at the first match would return it.
    EXPECT_EQ(registry.buttonBoundTo("MenuManagement.onBtnComenzar", "0"), shown);

    // Destroying a root takes it out of the registry without any call to unregister it.
    menu.reset();
    EXPECT_EQ(registry.rootNames(), QStringList({"DialogManagement"}));
    EXPECT_EQ(registry.find(u"MenuManagement/btnTrasladosA"), nullptr);
}

TEST(Registry, OutlivedByItsRootsWithoutTakingThemAlong)
{
    Tree t;
    {
        kit::Registry registry;
        registry.registerRoot(*t.root);
        EXPECT_EQ(t.root->parent(), &registry);
    }
    // A QObject deletes its children when it is destroyed, so the registry has to release its
    // roots beforehand. Otherwise the unique_ptr in Tree would delete the same panel a second
    // time.
    EXPECT_EQ(t.root->parent(), nullptr);
    EXPECT_EQ(t.root->find(u"pnlDialog/pnlSimple/Titulo"), t.title);
}

TEST(Elements, ValuesStayInRangeAndUserEditsAreSignalled)
{
    kit::Panel root("Root");
    auto *reasons = root.add<kit::Dropdown>("ddlMotivo");
    reasons->setOptions({"Lo escribiré debajo", "Paciente no preparado"});
    // Index 5 with two options is pulled back to 1, the last one. Shrinking the list to a single
    // option then moves the selection to 0, and with no options left the texts are empty.
    reasons->setSelectedIndex(5);
    EXPECT_EQ(reasons->selectedIndex(), 1);
    EXPECT_EQ(reasons->selectedText(), "Paciente no preparado");
    reasons->setOptions({"Lo escribiré debajo"});
    EXPECT_EQ(reasons->selectedIndex(), 0);
    EXPECT_EQ(reasons->shownText(), "Lo escribiré debajo");
    reasons->clearOptions();
    EXPECT_EQ(reasons->selectedText(), "");
    EXPECT_EQ(reasons->shownText(), "");

    auto *field = root.add<kit::InputField>("txtMensaje");
    QSignalSpy edited(field, &kit::InputField::edited);
    // Text set by code does not count as a user edit, so edited fires for the next line alone.
    field->setText("desde el código");
    field->edit("escrito");
    EXPECT_EQ(field->text(), "escrito");
    EXPECT_EQ(edited.count(), 1);

    auto *scroll = root.add<kit::ScrollBar>("scrollMensajes");
    scroll->setValue(1.5);
    EXPECT_EQ(scroll->value(), 1.0);
    // NaN compares false with any bound, so an ordinary range clamp could let it through. It is
    // ignored here and the earlier 1.0 stays.
    scroll->setValue(std::nan(""));
    EXPECT_EQ(scroll->value(), 1.0);

    auto *animator = root.add<kit::Animator>("Animator");
    QSignalSpy played(animator, &kit::Animator::played);
    animator->play("DialogSimpleOpen");
    animator->play("DialogSimpleOpen");
    EXPECT_EQ(animator->state(), "DialogSimpleOpen");
    EXPECT_EQ(played.count(), 2) << "replaying a state restarts it";
}

// Taking over a fresh subtree's state: every kind's state moves, only differences are announced,
// and a different shape is refused untouched.
TEST(ElementTree, TakesTheStateOfASubtreeOfTheSameShape)
{
    auto build = [](kit::Panel &card) {
        card.add<kit::Label>("lblPaciente");
        card.add<kit::Image>("imgSexo");
        auto *button = card.add<kit::Button>("btnPausar");
        button->setCaption("POSTERGAR");
        card.add<kit::Dropdown>("Dropdown");
        card.add<kit::Panel>("pnlRazon")->add<kit::Label>("lblRazon");
    };
    kit::Panel old("card"), fresh("card");
    build(old);
    build(fresh);
    old.get<kit::Label>(u"lblPaciente")->setText("GARCÍA");
    // The same text on both sides makes the takeover silent for this label, while the sprite
    // differs and is announced once.
    fresh.get<kit::Label>(u"lblPaciente")->setText("GARCÍA");
    fresh.get<kit::Image>(u"imgSexo")->setSprite("femenino");
    int presses = 0;
    fresh.get<kit::Button>(u"btnPausar")->bind("MenuManagement.btnReanudarTraslado", [&] { ++presses; }, "6");
    fresh.get<kit::Button>(u"btnPausar")->caption()->setText("REANUDAR");
    fresh.get<kit::Dropdown>(u"Dropdown")->setOptions({"a", "b"});
    fresh.get<kit::Panel>(u"pnlRazon")->hide();
    fresh.setTag("P");

    QSignalSpy text(old.get<kit::Label>(u"lblPaciente"), &kit::Label::textChanged);
    QSignalSpy sprite(old.get<kit::Image>(u"imgSexo"), &kit::Image::spriteChanged);
    ASSERT_TRUE(old.takeStateOf(fresh));
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(sprite.count(), 1);
    EXPECT_EQ(old.tag(), "P");
    EXPECT_TRUE(old.get<kit::Button>(u"btnPausar")->isBoundTo("MenuManagement.btnReanudarTraslado", "6"));
    EXPECT_EQ(old.get<kit::Button>(u"btnPausar")->caption()->text(), "REANUDAR");
    // The old button now runs the action that was bound on the fresh one, so presses goes up.
    EXPECT_TRUE(old.get<kit::Button>(u"btnPausar")->click());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(old.get<kit::Dropdown>(u"Dropdown")->options(), (QStringList{"a", "b"}));
    EXPECT_FALSE(old.get<kit::Label>(u"pnlRazon/lblRazon")->shownInTree());

    kit::Panel other("card");
    other.add<kit::Label>("lblPaciente", "OTRO");
    // The shapes differ, one child against five, and although the first child matches, its "OTRO"
    // is not copied: the shape is checked before anything is changed.
    EXPECT_FALSE(old.takeStateOf(other));
    EXPECT_EQ(old.get<kit::Label>(u"lblPaciente")->text(), "GARCÍA");
}

} // namespace
