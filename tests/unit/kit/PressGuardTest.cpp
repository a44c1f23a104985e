/*
 * Checks how a guard decides whether a button press may act, using a manually advanced clock so
 * that the limits are exact to the millisecond. A press that changes the screen holds all the
 * buttons for 500 ms, while one that changes nothing holds only its own button until the screen
 * changes.
 */
#include "KitTestSupport.h"
#include "platform/ManualScheduler.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PressGuard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// A step with "next", which moves to the next step, and after two steps an end panel whose button sits where "next" was;
// "refresh" only asks the service and changes nothing on screen.
struct Screen {
    platform::ManualScheduler scheduler;
    // Nothing hands the guard to the buttons: that it exists is enough. It takes the scheduler in
    // its constructor, so the scheduler is declared first.
    kit::PressGuard guard{scheduler};
    std::unique_ptr<kit::Panel> root = std::make_unique<kit::Panel>("PasosManagement");
    kit::Panel *paso = root->add<kit::Panel>("pnlPaso");
    kit::Label *accion = paso->add<kit::Label>("lblAccion");
    kit::Button *next = paso->add<kit::Button>("btnProximo");
    kit::Button *refresh = paso->add<kit::Button>("btnRefrescar");
    kit::Panel *end = root->add<kit::Panel>("pnlFin");
    kit::Button *back = end->add<kit::Button>("btnTerminar");
    int nexts = 0, refreshes = 0, backs = 0;

    Screen()
    {
        end->hide();
        next->bind("PasosManagement.btnProximoClick", [this] {
            // Setting the label is what makes each press count as a change of the screen.
            accion->setText(QString::number(++nexts));
            if (nexts == 2)
                end->show();
        });
        refresh->bind("PasosManagement.btnRefrescar", [this] { ++refreshes; });
        back->bind("PasosManagement.btnTerminar", [this] { ++backs; });
    }
};

TEST(PressGuard, APressThatChangesTheScreenHoldsEveryButtonForTheDoubleTapTime)
{
    const struct {
        const char *name;
        std::chrono::milliseconds gap;
        int nexts;
    } cases[] = {
        {"second tap at once", 0ms, 1},
        {"second tap just inside the hold", 499ms, 1},
        {"second tap once the hold is over", 500ms, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        EXPECT_TRUE(s.next->click());
        s.scheduler.advance(c.gap);
        // click() itself reports whether the press acted: at 499 ms it is refused, at 500 ms it is
        // taken.
        EXPECT_EQ(s.next->click(), c.nexts == 2);
        EXPECT_EQ(s.nexts, c.nexts);
    }
}

TEST(PressGuard, TheButtonThatAppearsUnderTheFingerIgnoresTheSecondTap)
{
    Screen s;
    s.next->click();
    s.scheduler.advance(600ms);
    s.next->click(); // shows the end panel
    EXPECT_FALSE(s.back->click());
    s.scheduler.advance(499ms);
    EXPECT_FALSE(s.back->click());
    // The hold counts from the press that showed the panel: 499 + 1 = 500 ms. The two refused
    // presses in between do not lengthen it.
    s.scheduler.advance(1ms);
    EXPECT_TRUE(s.back->click());
    EXPECT_EQ(s.backs, 1);
}

TEST(PressGuard, AButtonWhosePressChangedNothingActsAgainOnlyOnceTheScreenChanged)
{
    Screen s;
    EXPECT_TRUE(s.refresh->click());
    // Far longer than the hold, so the refusal below comes from the unchanged screen and not from
    // the time.
    s.scheduler.advance(2s);
    EXPECT_FALSE(s.refresh->click()); // the answer has not changed the screen yet
    EXPECT_TRUE(s.next->click()) << "nothing held the other buttons";
    // The press on next changed the label, which releases refresh but also starts a hold for all
    // buttons, so that has to run out first.
    s.scheduler.advance(500ms);
    EXPECT_TRUE(s.refresh->click());
    EXPECT_EQ(s.refreshes, 2);
}

TEST(PressGuard, WithoutAGuardEveryPressActs)
{
    auto root = std::make_unique<kit::Panel>("Root");
    auto *button = root->add<kit::Button>("btn");
    int presses = 0;
    button->bind("Root.btn", [&] {
        ++presses;
        root->add<kit::Label>("lbl"); // changes the screen
    });
    // Also requires that the guards of earlier tests took themselves out of Instance() when they
    // were destroyed.
    ASSERT_EQ(kit::PressGuard::Instance(), nullptr);
    button->click();
    button->click();
    EXPECT_EQ(presses, 2);
}

} // namespace
