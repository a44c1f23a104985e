/*
 * Runs makePrivateFolder on real temporary folders and reads the resulting mode back with stat. A
 * table covers a missing path and folders found with open or private modes, and a second test puts
 * a plain file where the folder should be. Both also check the log, which has to stay empty when
 * nothing needed tightening.
 */
#include "platform/Log.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps only the permission bits, without the file type. If stat fails, info stays zeroed and the
// result is 0, which cannot pass for 0700.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Sets the process umask for one test.
struct Umask {
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    // The umask belongs to the whole process, so it is put back even when an ASSERT leaves the
    // test early.
    ~Umask() { ::umask(saved); }
    mode_t saved;
};

} // namespace

TEST(PrivateFolder, IsOwnerOnlyWhetherNewOrFoundOpen)
{
    struct Case {
        const char *name;
        int existingMode; // -1: not there yet
        bool tightened;
    };
    const Case cases[] = {
        {"new, parents too", -1, false},
        {"found world-readable", 0755, true},
        {"found open to the group", 0750, true},
        {"found private", 0700, false},
    };
    const Umask permissive(0); // a new folder must not take its mode from the umask
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/a/data");
        if (c.existingMode >= 0) {
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.existingMode)), 0);
        }
        platform::CaptureLog log;
        EXPECT_TRUE(platform::makePrivateFolder(path, &log));
        EXPECT_EQ(modeOf(path), mode_t(0700));
        EXPECT_EQ(log.contains(QStringLiteral("was open to other users")), c.tightened) << log.lines().join('\n').toStdString();
        if (!c.tightened) {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

TEST(PrivateFolder, AFileInTheWayIsLoggedNotTakenForTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/data");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    platform::CaptureLog log;
    EXPECT_FALSE(platform::makePrivateFolder(path, &log));
    EXPECT_TRUE(log.contains(QStringLiteral("is not a folder")));
}
