// The cards follow the clock: a transfer's kind depends on how soon it is due, so each refresh
// period looks again, whether a download brought anything or not.
#include "BoardTestSupport.h"

#include "ui/board/BoardTabs.h"

#include <gtest/gtest.h>

using namespace boardtest;
using namespace std::chrono_literals;

namespace {

struct BoardClock : ::testing::Test {
    BoardClock()
    {
        root.seedHospital();
        root.network.set(false); // no download at all: only the clock moves
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

TEST_F(BoardClock, ACardEnteringTheStartWindowBecomesTheStartCardWithinOnePeriod)
{
    root.addTraslado(1, 0, 16 + 15 / 60.0); // due in 16 min 15 s
    root.addTraslado(2, 0, 45);
    root.menu.init();
    ASSERT_EQ(root.cardKinds(), (QStringList{"FH", "FH"}));
    kit::Element *later = root.card(1);

    root.scheduler.advance(14s); // 16 min 1 s to go
    EXPECT_EQ(root.cardKinds(), (QStringList{"FH", "FH"}));
    root.scheduler.advance(2s); // 15 min 59 s: inside the window since the last second
    EXPECT_EQ(root.cardKinds(), (QStringList{"S", "FH"}));
    EXPECT_EQ(root.menu.cards().startCard()->idTraslado, 1);
    EXPECT_TRUE(root.registry.get<kit::Button>(u"MenuManagement/pnlContent/0/btnComenzar")->interactable());
    EXPECT_EQ(root.card(1), later) << "only the card whose kind changed is made again";
    EXPECT_TRUE(root.http.requests().isEmpty());

    // A clock put back (the phone's time corrected) takes it out of the window again.
    root.clock.set(root.clock.now().addSecs(-60));
    root.scheduler.advance(2s);
    EXPECT_EQ(root.cardKinds(), (QStringList{"FH", "FH"}));
}

TEST_F(BoardClock, APeriodInWhichNoKindChangesRebuildsNothing)
{
    root.addTraslado(3, 3, -10); // in progress: each rebuild prepares the step screen again
    root.addTraslado(1, 0, 5);
    root.addTraslado(2, 0, 40);
    root.menu.init();
    ASSERT_EQ(root.cardKinds(), (QStringList{"A", "I", "FH"}));
    kit::Element *first = root.card(1);
    root.calls.clear();
    root.scheduler.advance(10s);
    EXPECT_FALSE(root.calls.contains(QStringLiteral("PasosManagement.init 1"))) << "no rebuild while every kind stays";
    EXPECT_EQ(root.card(1), first);

    // On the other tab the kinds are not the cards'.
    root.menu.tabs().realizados();
    root.scheduler.advance(30min);
    EXPECT_TRUE(root.cardKinds().isEmpty());
}
