// The refresh routine of the open board and the footer clock.
#include "BoardTestSupport.h"

#include <gtest/gtest.h>

using namespace boardtest;
using namespace std::chrono_literals;

namespace {

int probes(const BoardRoot &root)
{
    int n = 0;
    for (const auto &request : root.http.requests())
        n += request.url.endsWith(u"/checkConnection");
    return n;
}

} // namespace

TEST(BoardRefresh, FirstCycleAtOnceThenEveryTwoSeconds)
{
    BoardRoot root;
    root.menu.init();
    EXPECT_EQ(probes(root), 1);
    root.scheduler.advance(1999ms);
    EXPECT_EQ(probes(root), 1);
    root.scheduler.advance(1ms);
    EXPECT_EQ(probes(root), 2);
    root.scheduler.advance(4000ms);
    EXPECT_EQ(probes(root), 4) << "a cycle does not wait for the previous probe's answer";

    // Leaving for the step screen stops the cycles; coming back starts them with one at once.
    root.menu.StopRefresh();
    root.scheduler.advance(10s);
    EXPECT_EQ(probes(root), 4);
    root.menu.StartRefresh();
    EXPECT_EQ(probes(root), 5);
    root.menu.StartRefresh(); // an unpaired start replaces the running routine
    root.scheduler.advance(2s);
    EXPECT_EQ(probes(root), 7);
}

TEST(BoardRefresh, AnsweredProbeLoadsTheBearersMessagesAndTransfers)
{
    BoardRoot root;
    root.menu.init();
    root.clearWrites(); // nothing pending: the whole transfer chain may run
    root.http.replyStatus(200, "true");
    ASSERT_EQ(root.http.pendingCount(), 2);
    EXPECT_TRUE(root.http.pending(0).url.contains(u"/Mensajes?idUsuario=7&"));
    EXPECT_TRUE(root.http.pending(1).url.contains(u"/Pacientes?idUsuario=7&"));
}

TEST(BoardRefresh, WithoutNetworkOnlyTheClockMoves)
{
    BoardRoot root;
    root.network.set(false);
    root.clock.set(QDateTime(QDate(2024, 5, 6), QTime(9, 2, 58)));
    root.menu.init();
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblHoraPie")), u"09:02");
    root.scheduler.advance(2s);
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblHoraPie")), u"09:03");
    root.scheduler.advance(20s);
    EXPECT_TRUE(root.http.requests().isEmpty());

    // Nobody logged in: the footer stays as it was.
    root.login.userId.reset();
    root.scheduler.advance(60s);
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblHoraPie")), u"09:03");
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblFechaPie")), u"Pérez, Ana");
}
