#include "RecordsTestSupport.h"
#include "StoreTestSupport.h"
#include "platform/Worker.h"
#include "records/SameRecord.h"
#include "store/ReadBufferLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace store;
using records::fixtures::filledRecord;
using store::fixtures::DataFolder;

namespace {

template <class R>
records::RefList<R> some(int count)
{
    records::RefList<R> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(std::make_shared<R>(filledRecord<R>(i)));
    return list;
}

// On a thread of its own, the load reads the files, opens the sealed passwords and sets a damaged
// file aside, while this thread goes on writing to the same log; done comes back to this thread.
TEST(ReadBufferLoader, LoadsOnTheWorkerWhileTheLoopThreadGoesOn)
{
    DataFolder folder;
    SITIOS sitios(folder.storage.get());
    sitios.data = some<records::Sitio>(3000);
    sitios.Save();
    USUARIOS_CAMILLEROS usuarios(folder.storage.get());
    usuarios.data = some<records::UsuarioCamillero>(500);
    usuarios.Save();
    folder.write(QStringLiteral("/motivos.dat"), "not a cache file");

    std::unique_ptr<READ_BUFFER> loaded;
    QThread *doneOn = nullptr;
    QEventLoop loop;
    {
        platform::ThreadWorker worker;
        ReadBufferLoader loader(*folder.storage, &worker);
        loader.start([&](std::unique_ptr<READ_BUFFER> buffer) {
            loaded = std::move(buffer);
            doneOn = QThread::currentThread();
            loop.quit();
        });
        // The loop's thread writes to the log for as long as the load runs.
        QTimer busy;
        int written = 0;
        QObject::connect(&busy, &QTimer::timeout, [&] {
            for (int i = 0; i < 50; ++i)
                folder.log.line(QStringLiteral("loop line %1").arg(written++));
        });
        busy.start(0);
        QTimer::singleShot(20'000, &loop, [&] { loop.quit(); }); // a hung load fails, never hangs
        loop.exec();
        busy.stop();
        EXPECT_EQ(folder.log.lines().filter(QStringLiteral("loop line ")).size(), written);
    }

    ASSERT_TRUE(loaded);
    EXPECT_EQ(doneOn, QCoreApplication::instance()->thread());
    ASSERT_EQ(loaded->Sitios.data.size(), 3000u);
    EXPECT_TRUE(records::sameRecord(*loaded->Sitios.data[2999], *sitios.data[2999]));
    ASSERT_EQ(loaded->UsuariosCamilleros.data.size(), 500u);
    EXPECT_EQ(loaded->UsuariosCamilleros.data[7]->password, usuarios.data[7]->password);
    EXPECT_TRUE(loaded->Motivos.data.empty());
    EXPECT_TRUE(folder.files().contains(QStringLiteral("motivos.dat.corrupt")));
    const QStringList lines = folder.log.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("motivos.dat could not be read")).size(), 1);
}

// A root torn down while its load waits for the worker: the load never begins (its storage may be
// gone by then) and nothing is handed back.
TEST(ReadBufferLoader, ALoadNotBegunWhenTheLoaderGoesNeverRuns)
{
    DataFolder folder;
    folder.write(QStringLiteral("/sitios.dat"), "damaged");
    platform::ManualWorker worker;
    bool handedBack = false;
    {
        ReadBufferLoader loader(*folder.storage, &worker);
        loader.start([&](std::unique_ptr<READ_BUFFER>) { handedBack = true; });
        EXPECT_EQ(worker.pendingCount(), 1);
    }
    worker.runAll();
    EXPECT_FALSE(handedBack);
    EXPECT_TRUE(folder.files().contains(QStringLiteral("sitios.dat"))) << "the file was not even read";
}

} // namespace
