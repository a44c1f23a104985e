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

// Answers every read on its way, and the reads those answers start.
void answerAll(BoardRoot &root)
{
    while (root.http.pendingCount() > 0)
        root.http.replyStatus(200, "[]");
}

// The service down: every probe fails as soon as it is sent. The seconds at which probes went out.
QList<int> probeTimesWhileDown(BoardRoot &root, std::chrono::seconds span, int &now)
{
    QList<int> times;
    for (const int end = now + int(span.count()); now < end; now += 2) {
        root.scheduler.advance(2s);
        while (root.http.pendingCount() > 0) {
            times << now + 2;
            root.http.fail();
        }
    }
    return times;
}

} // namespace

TEST(BoardRefresh, FirstCycleAtOnceThenEveryTwoSeconds)
{
    BoardRoot root;
    root.menu.init();
    EXPECT_EQ(probes(root), 1);
    answerAll(root);
    root.scheduler.advance(1999ms);
    EXPECT_EQ(probes(root), 1);
    root.scheduler.advance(1ms);
    EXPECT_EQ(probes(root), 2);
    answerAll(root);
    root.scheduler.advance(2000ms);
    answerAll(root);
    root.scheduler.advance(2000ms);
    EXPECT_EQ(probes(root), 4);

    // Leaving for the step screen stops the cycles; coming back starts them with one at once.
    answerAll(root);
    root.menu.refresh().stop();
    root.scheduler.advance(10s);
    EXPECT_EQ(probes(root), 4);
    root.menu.StartRefresh();
    EXPECT_EQ(probes(root), 5);
    answerAll(root);
    root.menu.StartRefresh(); // an unpaired start replaces the running routine
    answerAll(root);
    root.scheduler.advance(2s);
    EXPECT_EQ(probes(root), 7);
}

TEST(BoardRefresh, ACycleDoesNotStartWhileThePreviousCyclesReadsAreOnTheirWay)
{
    BoardRoot root;
    root.menu.init();
    root.clearWrites(); // nothing pending: the whole transfer chain may run
    root.scheduler.advance(10s);
    EXPECT_EQ(probes(root), 1) << "a probe still waiting holds the cycles back";
    EXPECT_EQ(root.http.pendingCount(), 1);

    root.http.replyStatus(200, "true"); // the messages and the transfer chain follow
    ASSERT_EQ(root.http.pendingCount(), 2);
    root.scheduler.advance(6s);
    EXPECT_EQ(probes(root), 1);
    EXPECT_EQ(root.http.pendingCount(), 2) << "nothing piled up behind the chain";

    answerAll(root);
    EXPECT_EQ(probes(root), 1);
    root.scheduler.advance(2s);
    EXPECT_EQ(probes(root), 2) << "the next cycle once every read has ended";
}

TEST(BoardRefresh, WhileTheServiceFailsProbesBackOffToOneInTenSecondsAndResume)
{
    struct Case {
        const char *what;
        std::function<void(BoardRoot &)> resume;
    };
    const Case cases[] = {
        {"the service answers",
         [](BoardRoot &root) {
             root.scheduler.advance(10s);
             ASSERT_EQ(root.http.pendingCount(), 1);
             root.http.replyStatus(200, "true");
             answerAll(root);
         }},
        {"the network changes",
         [](BoardRoot &root) {
             root.network.set(false);
             root.network.set(true);
         }},
        {"the bearer makes a change",
         [](BoardRoot &root) {
             auto uc = std::make_shared<server::UpdateComponent>();
             uc->call = QStringLiteral("/UsuariosCamilleros/7");
             uc->method = QStringLiteral("PUT");
             uc->payload = QStringLiteral("{}");
             root.sm.AddToExecutionQueue(uc);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BoardRoot root;
        root.menu.init();
        root.http.fail();
        int now = 0;
        // Gaps of 2, 4, 8, then 10 s while every probe fails.
        EXPECT_EQ(probeTimesWhileDown(root, 44s, now), (QList<int>{2, 6, 14, 24, 34, 44}));
        c.resume(root);
        while (root.http.pendingCount() > 0)
            root.http.fail(); // down again: the count of failures starts over
        const int before = probes(root);
        root.scheduler.advance(2s);
        EXPECT_EQ(probes(root), before + 1) << "the next cycle probes again";
    }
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
