/*
 * Checks how settings come together from an ini file and command-line values, an empty value
 * leaving the file's in force, and that starting the host creates a data directory closed to other
 * users. Each test works in its own temporary directory.
 */
#include "AppHost.h"
#include "Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(Settings, CommandLineOverridesTheFileAndSlashesGo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("camillero.ini");
    {
        // The inner scope ends before the load, because QSettings writes its file at the latest
        // when destroyed.
        QSettings s(file, QSettings::IniFormat);
        s.setValue("service/readUrl", "http://reads.example/api/");
        s.setValue("service/writeUrl", "http://writes.example/api");
        s.setValue("dataDir", dir.filePath("data"));
    }
    const auto fromFile = app::loadSettings(file, {}, {}, {});
    EXPECT_EQ(fromFile.readUrl, "http://reads.example/api");
    EXPECT_EQ(fromFile.writeUrl, "http://writes.example/api");
    EXPECT_EQ(fromFile.dataDir, dir.filePath("data"));

    const auto overridden = app::loadSettings(file, "http://127.0.0.1:9/", {}, dir.filePath("other"));
    EXPECT_EQ(overridden.readUrl, "http://127.0.0.1:9");
    EXPECT_EQ(overridden.writeUrl, "http://writes.example/api");
    EXPECT_EQ(overridden.dataDir, dir.filePath("other"));
}

TEST(Settings, DataDirectoryDefaultsToThePrivateLocation)
{
    QTemporaryDir dir;
    const auto s = app::loadSettings(dir.filePath("empty.ini"), {}, {}, {});
    EXPECT_FALSE(s.dataDir.isEmpty());
    EXPECT_TRUE(s.readUrl.isEmpty());
}

TEST(Settings, TheDataDirectoryIsPrivateFromTheStart)
{
    QTemporaryDir dir;
    app::Options options;
    options.settingsFile = dir.filePath("empty.ini");
    options.dataDir = dir.filePath("phone/data");
    // Under 022 a plainly created directory would be 0755, so the host must narrow it itself. The
    // mask belongs to the whole process and is put back.
    const mode_t saved = ::umask(022);
    app::AppHost host(options, app::desktopParts());
    ::umask(saved);
    EXPECT_EQ(QFileInfo(options.dataDir).permissions() & 0x0077, 0) << "nothing for group or others";
}
