/*
 * Runs a table of damages against the loading of two store containers and checks that an
 * unreadable file yields default data, is renamed with its bytes intact and is logged once. Each
 * test saves a good file in one folder, then hands its bytes and a load callback to
 * expectSetAside, which plants every damaged variant in a fresh folder. The callback checks the
 * loaded data; the helper checks the folder and the log.
 */
#include "RecordsTestSupport.h"
#include "StoreTestSupport.h"
#include "store/Containers.h"

#include <gtest/gtest.h>
#include <functional>

using namespace store;
using records::fixtures::filledRecord;
using store::fixtures::DataFolder;

namespace {

// Each way a file can be unreadable: damage done to its bytes, or reading it with another key.
struct Damage {
    const char *name;
    std::function<QByteArray(const QByteArray &good, DataFolder &folder)> bytes;
    // When set, the bytes stay as they were and the load goes through a Storage that holds a
    // different key.
    bool otherKey = false;
};

// Saves through the same storage that will do the load, so the key matches and the record type is
// what differs.
QByteArray motivosFile(DataFolder &folder)
{
    MOTIVOS motivos(folder.storage.get());
    motivos.data = {std::make_shared<records::Motivo>(filledRecord<records::Motivo>(1))};
    motivos.Save();
    return folder.bytes("/motivos.dat");
}

const Damage damages[] = {
    {"truncated", [](const QByteArray &good, DataFolder &) { return good.left(good.size() - 7); }},
    {"cut inside the header", [](const QByteArray &good, DataFolder &) { return good.left(9); }},
    {"empty", [](const QByteArray &, DataFolder &) { return QByteArray(); }},
    {"garbage", [](const QByteArray &, DataFolder &) { return QByteArray("{\"not\":\"a cache file\"}"); }},
    {"one byte changed",
     [](const QByteArray &good, DataFolder &) {
         QByteArray bad = good;
         // XOR with 0x10 flips a single bit, so the byte differs whatever it held (0x41 becomes
         // 0x51) and the size stays the same.
         bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x10);
         return bad;
     }},
    {"another record type", [](const QByteArray &, DataFolder &folder) { return motivosFile(folder); }},
    {"another key", [](const QByteArray &good, DataFolder &) { return good; }, true},
};

template <class Load>
void expectSetAside(const char *fileName, const QByteArray &good, Load load)
{
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        DataFolder folder;
        const QByteArray bad = d.bytes(good, folder);
        folder.write(fileName, bad);
        // Drops whatever the preparation logged, so the count of one line below covers the load
        // alone.
        folder.log.clear();
        platform::MemoryKeyStore otherKeys(QByteArray(32, '\x07'));
        Storage other(folder.storage->dataDir(), otherKeys, folder.log);
        load(d.otherKey ? other : *folder.storage);

        const QString path = folder.path(fileName);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(folder.bytes(QString::fromLatin1(fileName) + ".corrupt"), bad);
        // An assertion, because the next two checks index the first line.
        ASSERT_EQ(folder.log.lines().size(), 1);
        EXPECT_TRUE(folder.log.lines()[0].startsWith(path + " could not be read ("));
        EXPECT_TRUE(folder.log.lines()[0].endsWith("; moved aside to " + path + ".corrupt"));
    }
}

TEST(DamagedFiles, AListFileThatCannotBeReadLoadsEmptyAndIsSetAside)
{
    DataFolder source;
    USUARIOS_CAMILLEROS users(source.storage.get());
    users.data = {std::make_shared<records::UsuarioCamillero>(filledRecord<records::UsuarioCamillero>(1))};
    users.Save();
    expectSetAside("/usuarioscamilleros.dat", source.bytes("/usuarioscamilleros.dat"), [](Storage &storage) {
        USUARIOS_CAMILLEROS loaded(&storage);
        loaded.Load();
        EXPECT_TRUE(loaded.data.empty());
    });
}

TEST(DamagedFiles, ARegistrationThatCannotBeReadGivesTheDefaults)
{
    DataFolder source;
    REGISTRO saved(source.storage.get());
    // All three fields leave their defaults, so the load shows a difference if any saved value
    // slips through.
    saved.data.Sincronizado = saved.data.Recordar = true;
    saved.data.Usuario = std::make_shared<records::UsuarioCamillero>(filledRecord<records::UsuarioCamillero>(1));
    saved.Save();
    expectSetAside("/registrodispositivo.dat", source.bytes("/registrodispositivo.dat"), [](Storage &storage) {
        REGISTRO loaded(&storage);
        loaded.Load();
        EXPECT_FALSE(loaded.data.Sincronizado || loaded.data.Recordar || loaded.data.Usuario);
    });
}

} // namespace
