/*
 * Exercises whole-file replacement, setting damaged files aside and background writes on a
 * temporary data folder, checking the bytes on disk, the folder listing and the log. Failures are
 * real ones: a process-wide file size limit makes a write break off partway. Background cases use
 * a hand-run worker where the state before the write matters, and a real thread where the storage
 * has to wait for it.
 */
#include "StoreTestSupport.h"

#include "platform/Worker.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using store::fixtures::DataFolder;

namespace {

// Makes every write past the given size fail, as a full disk would; root is not exempt.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Exceeding the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write return an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit drops. The hard limit stays as it was, so the destructor can raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

const store::Durability durabilities[] = {store::Durability::Flush, store::Durability::AtomicOnly};

TEST(Storage, ReplacesWholeFilesPrivatelyAndLeavesNoTemporaries)
{
    for (store::Durability durability : durabilities) {
        DataFolder folder;
        EXPECT_FALSE(folder.storage->read("/a.dat"));
        ASSERT_TRUE(folder.storage->replace("/a.dat", "first content, longer", durability));
        ASSERT_TRUE(folder.storage->replace("/a.dat", "second", durability));
        EXPECT_EQ(folder.storage->read("/a.dat"), QByteArray("second"));
        // Qt's permission flags are hexadecimal digits, so the mask is 0x0077 and not the octal
        // 077 of chmod.
        EXPECT_EQ(QFile::permissions(folder.path("/a.dat")) & 0x0077, 0); // nothing for group or others
        EXPECT_EQ(folder.files(), QStringList{"a.dat"});
        EXPECT_EQ(folder.path("/a.dat"), folder.dir.path() + "/data/a.dat");
        EXPECT_TRUE(folder.log.lines().isEmpty());
    }
}

TEST(Storage, AFailedReplaceKeepsThePreviousFileAndLogs)
{
    for (store::Durability durability : durabilities) {
        DataFolder folder;
        ASSERT_TRUE(folder.storage->replace("/a.dat", "previous"));
        {
            // The 4096 bytes pass the limit of 64. The inner scope lifts the limit before the
            // checks below.
            FileSizeLimit limit(64);
            EXPECT_FALSE(folder.storage->replace("/a.dat", QByteArray(4096, 'x'), durability));
        }
        EXPECT_EQ(folder.storage->read("/a.dat"), QByteArray("previous"));
        EXPECT_EQ(folder.files(), QStringList{"a.dat"});
        EXPECT_TRUE(folder.log.contains(folder.path("/a.dat") + " could not be written"));
        EXPECT_TRUE(folder.log.contains("the previous file is kept"));
    }
}

TEST(Storage, SetsDamagedFilesAsideKeepingOlderCopies)
{
    DataFolder folder;
    folder.write("/a.dat.corrupt", "older damage");
    folder.write("/a.dat", "new damage");
    folder.storage->setAside("/a.dat", "garbled");
    // The name ending in .corrupt is taken, so the new copy gets .2 and a.dat itself is gone.
    EXPECT_EQ(folder.files(), (QStringList{"a.dat.corrupt", "a.dat.corrupt.2"}));
    EXPECT_EQ(folder.bytes("/a.dat.corrupt"), "older damage");
    EXPECT_EQ(folder.bytes("/a.dat.corrupt.2"), "new damage");
    const QString file = folder.path("/a.dat");
    EXPECT_EQ(folder.log.lines(), QStringList{file + " could not be read (garbled); moved aside to " + file + ".corrupt.2"});

    // Lines kept aside are appended to the first .corrupt file, not to .2. The older copy had no
    // final newline, so one precedes the first line; the second call adds no blank line.
    folder.storage->keepAside("/a.dat", "a damaged line");
    folder.storage->keepAside("/a.dat", "another");
    EXPECT_EQ(folder.bytes("/a.dat.corrupt"), "older damage\na damaged line\nanother\n");
}

// A replacement made in the background: reads give its bytes at once, the disk gets them when
// the worker has run, the newest of several wins, and a failure keeps the previous file.
TEST(Storage, ReplacesInTheBackgroundWhileReadsGiveTheNewestBytes)
{
    DataFolder folder;
    platform::ManualWorker worker;
    folder.storage->setWorker(&worker);
    ASSERT_TRUE(folder.storage->replace("/a.dat", "on disk"));
    folder.storage->replaceInBackground("/a.dat", "first");
    folder.storage->replaceInBackground("/a.dat", "second");
    folder.storage->replaceInBackground("/b.dat", "new file");
    EXPECT_EQ(folder.bytes("/a.dat"), QByteArray("on disk"));
    EXPECT_EQ(folder.storage->read("/a.dat"), QByteArray("second"));
    EXPECT_EQ(folder.storage->read("/b.dat"), QByteArray("new file"));
    // Two replacements of a.dat and one of b.dat: queued writes to the same file are not merged
    // into one task.
    EXPECT_EQ(worker.pendingCount(), 3);
    worker.runAll();
    EXPECT_EQ(folder.bytes("/a.dat"), QByteArray("second"));
    EXPECT_EQ(folder.bytes("/b.dat"), QByteArray("new file"));
    EXPECT_EQ(folder.files(), (QStringList{"a.dat", "b.dat"}));

    folder.storage->replaceInBackground("/a.dat", QByteArray(4096, 'x'));
    {
        // The limit has to surround runAll, since the queued write happens there and not in
        // replaceInBackground.
        FileSizeLimit limit(64);
        worker.runAll();
    }
    // Once the write has failed, reads stop giving the queued 4096 bytes and return to what the
    // disk holds.
    EXPECT_EQ(folder.storage->read("/a.dat"), QByteArray("second"));
    EXPECT_TRUE(folder.log.contains("the previous file is kept"));
}

// A kill, and the end of the storage, come after what was asked of the worker has landed.
TEST(Storage, AKillAndTheEndWaitForTheBackgroundReplacements)
{
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "end");
        DataFolder folder;
        const QString file = folder.path("/a.dat");
        platform::ThreadWorker worker;
        folder.storage->setWorker(&worker);
        for (int i = 0; i < 20; ++i)
            folder.storage->replaceInBackground("/a.dat", QByteArray::number(i));
        if (kill) {
            // Returns with the twenty queued writes landed; the replacement asked for afterwards
            // must not reach the disk, so 19 stays the last content.
            folder.storage->cutOff();
            folder.storage->replaceInBackground("/a.dat", "after the kill");
        }
        // Ends the storage while the worker still lives; at the end of the scope the worker,
        // declared later, would go first.
        folder.storage.reset();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("19"));
    }
}

} // namespace
