// The queue's file grows by one line per change and is written whole again only now and then: a
// change costs the same however long the queue, one turn's writes reach the disk together before
// any is sent, and a kill at any point leaves a file that loads what was pending, in order.

#include "QueueRig.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <random>

using namespace server;
using namespace server::testing;
using namespace std::chrono_literals;

namespace {

qint64 fileSize(const Queue &q)
{
    return QFileInfo(q.path(Queue::file())).size();
}

} // namespace

TEST(QueueAppend, AChangeAddsOneLineWhateverTheQueueLength)
{
    Queue q;
    for (int i = 0; i < 1'000; ++i)
        q.session->AddToExecutionQueue(Queue::makeWrite(QStringLiteral("/Traslados/%1").arg(i), QStringLiteral("{\"idEstado\":4}")));
    q.endTurn();
    const qint64 before = fileSize(q);
    q.backdate(Queue::file());
    q.add("/Traslados/1000");
    EXPECT_GT(before, 100'000);
    EXPECT_LT(fileSize(q) - before, 200) << "one line added, nothing rewritten";
    EXPECT_EQ(q.stored().size(), 1'001);
    EXPECT_EQ(q.stored().back(), "/Traslados/1000");
}

TEST(QueueAppend, TheWritesOfOneTurnGoOutOnlyOnceAllAreStored)
{
    Queue q;
    q.session->StartExecutionQueue();
    for (const char *call : {"/Traslados/1", "/TrasladosObservaciones", "/UsuariosCamillerosObservaciones"}) {
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = QString::fromLatin1(call);
        uc->method = QStringLiteral("POST");
        EXPECT_TRUE(q.session->AddToExecutionQueue(uc));
    }
    EXPECT_EQ(q.http.requests().size(), 0u) << "nothing leaves before the turn's writes are on disk";
    EXPECT_EQ(q.stored().size(), 3) << "each in the file as it is added";
    q.endTurn();
    ASSERT_EQ(q.http.pendingCount(), 1);
    EXPECT_EQ(q.sent(), QStringList{"/Traslados/1"});
}

TEST(QueueAppend, TheFileIsWrittenWholeOnceWhatItNoLongerNeedsOutweighsTheRest)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.session->setWalkPosition(7, "paso 4");
    q.endTurn();
    qint64 largest = 0;
    for (int i = 0; i < 500; ++i) {
        q.add(QStringLiteral("/Traslados/%1").arg(i));
        q.http.reply(ok());
        q.endTurn();
        largest = std::max(largest, fileSize(q));
    }
    EXPECT_LT(largest, 40'000) << "500 writes come and go through a file that stays small";
    EXPECT_TRUE(q.stored().isEmpty());
    q.session = q.fresh();
    EXPECT_EQ(q.session->walkPosition(7), "paso 4") << "a position outlives the rewrites";
    EXPECT_FALSE(q.log.contains("EQ queue file damaged"));
}

// A kill (nothing reaches the disk from then on) after each step of a run of adds, acceptances,
// positions and rewrites: the next start finds exactly the writes still pending, in their order,
// the newest position, and nothing it takes for damage.
TEST(QueueAppend, AKillAtAnyStepLeavesWhatWasPendingInOrder)
{
    std::mt19937 random(20240506);
    std::vector<int> steps;
    for (int i = 0; i < 160; ++i)
        steps.push_back(int(random() % 5));
    for (size_t cut = 0; cut <= steps.size(); cut += 3) {
        SCOPED_TRACE(cut);
        Queue q;
        q.session->StartExecutionQueue();
        QStringList pending;
        QByteArray position;
        int next = 0;
        for (size_t i = 0; i < cut; ++i) {
            switch (steps[i]) {
            case 0:
            case 1:
            case 2:
                pending << QStringLiteral("/Traslados/%1").arg(next);
                q.add(pending.back());
                ++next;
                break;
            case 3:
                if (q.http.pendingCount() > 0) {
                    q.http.reply(ok());
                    pending.removeFirst();
                    q.endTurn();
                }
                break;
            case 4:
                position = "paso " + QByteArray::number(int(i));
                q.session->setWalkPosition(3, position);
                q.endTurn();
                break;
            }
        }
        q.storage.cutOff();
        q.session.reset();
        store::Storage again(q.storage.dataDir(), q.keys, q.log);
        SessionManagement next_run(q.services, again, base);
        QStringList found;
        for (const auto &uc : next_run.getSerialization().data)
            found << uc->call;
        next_run.StartExecutionQueue();
        found.clear();
        for (const auto &uc : next_run.getSerialization().data)
            found << uc->call;
        EXPECT_EQ(found, pending);
        EXPECT_EQ(next_run.walkPosition(3), position);
        EXPECT_EQ(next_run.state().unread(), 0);
        EXPECT_FALSE(q.log.contains("EQ queue file damaged"));
    }
}

// A chat opened on a thousand unread messages queues a thousand read marks as one change: they
// reach the file in one append, in their order, the screens hear of one change, and the first goes
// out once the turn's writes are on disk. Should the disk refuse the append, all stay in memory
// and go to the file with the next save that lands.
TEST(QueueAppend, TheWritesOfOneChangeAreAddedInOneGo)
{
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "the disk refuses the append" : "the disk takes it");
        Queue q;
        q.session->StartExecutionQueue();
        q.endTurn();
        std::vector<int> heard;
        QObject::connect(&q.session->state(), &ExecutionQueueState::pendingChanged, [&heard](int n) { heard.push_back(n); });
        std::vector<UpdateComponentRef> marks;
        for (int id = 1; id <= 1'000; ++id)
            marks.push_back(Queue::makeWrite(QStringLiteral("/Mensajes"), QStringLiteral("{\"id\":%1,\"leido\":true}").arg(id)));
        q.storage.simulateFullDisk(diskFull);
        EXPECT_EQ(q.session->AddToExecutionQueue(marks), !diskFull);
        EXPECT_EQ(heard, std::vector<int>{1'000});
        q.storage.simulateFullDisk(false);
        if (diskFull) {
            EXPECT_TRUE(q.session->canStoreWrites()) << "saved whole once the disk has room";
        }
        SERIALIZATION file(q.storage);
        file.Load();
        ASSERT_EQ(file.data.size(), 1'000u);
        for (int id = 1; id <= 1'000; ++id)
            ASSERT_EQ(file.data[size_t(id - 1)]->payload, QStringLiteral("{\"id\":%1,\"leido\":true}").arg(id));
        q.endTurn();
        EXPECT_EQ(q.sent(), QStringList{"/Mensajes"});
    }
}
