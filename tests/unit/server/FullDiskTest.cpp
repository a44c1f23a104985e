// A phone whose disk fills up: the queue's reserve keeps writes durable for a few hundred more,
// changes are refused before one cannot be stored, and a write that cannot be stored is reported
// at once; a kill then loses none of the writes reported stored. Needs root to mount a small tmpfs; skipped otherwise.

#include "QueueRig.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace server;
using namespace server::testing;

namespace {

struct SmallDisk {
    QString path;
    bool mounted = false;
    explicit SmallDisk(const QString &where) : path(where)
    {
        QDir().mkpath(path);
        mounted = ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=3m") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    // Takes every free byte.
    void fill() const
    {
        QFile filler(path + QStringLiteral("/filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
    }
};

// The bearer's changes are made of a few writes each; a change asks the queue first and is
// refused whole once the disk cannot take it. A write made all the same (as an automatic one is)
// is reported unstored at once.
TEST(FullDisk, NoWriteReportedStoredIsLostAndNoRefusedChangeIsStored)
{
    Queue q;
    SmallDisk disk(q.dir.path() + QStringLiteral("/small"));
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QStringList stored;
    QStringList notSaved;
    int refused = 0;
    {
        store::Storage storage(disk.path + QStringLiteral("/data"), q.keys, q.log);
        SessionManagement session(q.services, storage, base);
        QObject::connect(&session.state(), &ExecutionQueueState::notSaved, [&](const QString &call) { notSaved << call; });
        session.StartExecutionQueue();
        disk.fill();
        auto add = [&](int change, int write) {
            auto uc = std::make_shared<UpdateComponent>();
            uc->call = QStringLiteral("/Traslados/%1/%2").arg(change).arg(write);
            uc->method = QStringLiteral("PUT");
            uc->payload = QStringLiteral("{\"idTraslado\":%1,\"observacion\":\"%2\"}").arg(change).arg(QString(400, u'x'));
            return session.AddToExecutionQueue(uc) ? uc->call : QString();
        };
        for (int change = 1; change <= 3000 && refused < 3; ++change) {
            if (!session.canStoreWrites()) {
                ++refused;
                continue;
            }
            for (int write = 1; write <= 3; ++write)
                stored << add(change, write);
        }
        EXPECT_TRUE(notSaved.isEmpty()) << "every write of a change let through was stored";
        for (int write = 1; write <= 3000 && notSaved.isEmpty(); ++write)
            if (const QString call = add(0, write); !call.isEmpty())
                stored << call;
        EXPECT_EQ(notSaved.size(), 1);
        storage.cutOff(); // the kill: nothing more reaches the disk
    }
    EXPECT_GE(stored.size(), 200) << "the reserve holds a few hundred writes";
    EXPECT_EQ(refused, 3) << "and once it is spent, changes are refused";
    EXPECT_TRUE(q.log.contains("No space left on device"));

    store::Storage again(disk.path + QStringLiteral("/data"), q.keys, q.log);
    SERIALIZATION file(again);
    file.Load();
    QStringList found;
    for (const auto &uc : file.data)
        found << uc->call;
    EXPECT_EQ(found, stored);
}

} // namespace
