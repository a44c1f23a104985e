/*
 * Exercises the cipher that seals bytes under a 32-byte key, and the store that keeps such a key
 * in device.key inside a folder. The cipher test needs no disk, while the store tests each work in
 * their own temporary directory. A second FileKeyStore on the same folder has to get its key from
 * what the first one left on disk. The capture log shows whether the store had anything to report.
 */
#include "platform/KeyStore.h"
#include "platform/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The comparison is exact, so a mode with an extra bit fails just as one with a missing bit does.
bool ownerOnly(const QString &path)
{
    namespace fs = std::filesystem;
    const auto mode = fs::status(path.toStdString()).permissions();
    return mode == (fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Cipher, RoundTripsAndRefusesAnotherKeyOrDamagedBytes)
{
    const platform::Cipher cipher(QByteArray(32, '\x01'));
    for (const QByteArray &plain : {QByteArray(), QByteArray("clave1234"), QByteArray(100000, 'x')}) {
        const QByteArray sealed = cipher.seal(plain);
        // An empty array is contained in every array, so the empty plaintext has to be left out of
        // this check.
        EXPECT_FALSE(sealed.contains(plain) && !plain.isEmpty());
        EXPECT_EQ(cipher.open(sealed), plain);
    }
    const QByteArray sealed = cipher.seal("clave1234");
    EXPECT_NE(sealed, cipher.seal("clave1234")); // a fresh nonce each time

    EXPECT_FALSE(platform::Cipher(QByteArray(32, '\x02')).open(sealed));
    // One flipped bit must be enough, whether in the first byte, on either side of offset 24 or in
    // the last byte.
    for (qsizetype at : {qsizetype(0), qsizetype(23), qsizetype(24), sealed.size() - 1}) {
        QByteArray tampered = sealed;
        tampered[at] = char(tampered[at] ^ 0x01);
        EXPECT_FALSE(cipher.open(tampered)) << "byte " << at;
    }
    for (const QByteArray &junk : {QByteArray(), QByteArray(10, 'a'), sealed.left(sealed.size() - 1)})
        EXPECT_FALSE(cipher.open(junk));
}

TEST(FileKeyStore, CreatesOnceOwnerOnlyAndReusesTheKey)
{
    QTemporaryDir root;
    const QString dataDir = root.path() + "/data/inner"; // made when missing
    platform::CaptureLog log;
    platform::FileKeyStore first(dataDir, &log);
    const QByteArray key = first.key();
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(first.key(), key);
    EXPECT_TRUE(ownerOnly(dataDir + "/device.key"));

    EXPECT_EQ(platform::FileKeyStore(dataDir, &log).key(), key);
    EXPECT_NE(platform::FileKeyStore(root.path() + "/other", &log).key(), key);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileKeyStore, ReplacesAKeyFileOfTheWrongSize)
{
    QTemporaryDir root;
    const QString path = root.path() + "/device.key";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    // Read access for others is added so that the later ownerOnly() check proves the replacement
    // narrowed the mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

    platform::CaptureLog log;
    const QByteArray key = platform::FileKeyStore(root.path(), &log).key();
    EXPECT_EQ(key.size(), 32);
    EXPECT_TRUE(log.contains("holds 5 bytes"));
    EXPECT_TRUE(ownerOnly(path));
    EXPECT_EQ(platform::FileKeyStore(root.path(), &log).key(), key);
}

} // namespace
