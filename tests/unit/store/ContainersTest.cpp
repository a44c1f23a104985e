/*
 * Checks how the containers keep records on disk, working in a folder made by the test support.
 * Typed tests put each of the sixteen list classes through save and load, with and without
 * storage. Others compare inodes to see when a file is rewritten, and load a whole buffer as a
 * first and a later run would. The registration tests search the raw file bytes for secrets. Lists
 * are compared by content, since loading makes new record objects.
 */
#include "RecordsTestSupport.h"
#include "StoreTestSupport.h"
#include "records/SameRecord.h"
#include "store/CacheCodec.h"
#include "store/Containers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace store;
using records::fixtures::filledRecord;
using store::fixtures::DataFolder;

namespace {

// A filled record, a default one and another filled one, so unset fields are covered as well.
// Every call makes new objects with equal content, which the tests use both as the expected value
// and as a second download of the same data.
template <class C>
records::RefList<typename C::Record> sampleList()
{
    using R = typename C::Record;
    return {std::make_shared<R>(filledRecord<R>(1)), std::make_shared<R>(), std::make_shared<R>(filledRecord<R>(2))};
}

// Order counts, and each entry is dereferenced, so neither list may hold a null pointer.
template <class R>
bool sameLists(const records::RefList<R> &a, const records::RefList<R> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!records::sameRecord(*a[i], *b[i]))
            return false;
    }
    return true;
}

// The sixteen lists have different types, so `f` must be generic. Tests that count over them rely
// on this list being complete: a container left out here changes their totals.
template <class F>
void forEachList(READ_BUFFER &b, F &&f)
{
    f(b.AccesoriosCuidados), f(b.MediosTransportes), f(b.Pacientes), f(b.Sitios), f(b.TiposAccesoriosCuidados),
        f(b.TiposSitios), f(b.TiposUsuariosCamilleros), f(b.UsuariosCamilleros), f(b.Traslados), f(b.TrasladosTipos),
        f(b.TrasladosDestinos), f(b.TrasladosEstados), f(b.TrasladosObservaciones), f(b.TrasladosAccesoriosCuidados),
        f(b.Mensajes), f(b.Motivos);
}

// Holds no state; it only lets the typed tests run once for each container class.
template <class C>
class Container : public ::testing::Test {};
using AllContainers = ::testing::Types<ACCESORIOS_CUIDADOS, MEDIOS_TRANSPORTES, PACIENTES, SITIOS,
                                       TIPOS_ACCESORIOS_CUIDADOS, TIPOS_SITIOS, TIPOS_USUARIOS_CAMILLEROS,
                                       USUARIOS_CAMILLEROS, TRASLADOS, TRASLADOS_TIPOS, TRASLADOS_DESTINOS,
                                       TRASLADOS_ESTADOS, TRASLADOS_OBSERVACIONES, TRASLADOS_ACCESORIOS_CUIDADOS,
                                       MENSAJES, MOTIVOS>;
TYPED_TEST_SUITE(Container, AllContainers);

TYPED_TEST(Container, KeepsItsListInItsFileOrOnlyInMemory)
{
    DataFolder folder;
    TypeParam saved(folder.storage.get());
    saved.data = sampleList<TypeParam>();
    saved.Save();

    TypeParam loaded(folder.storage.get());
    // Filled before loading, so a Load that left the old records in place would show up in the
    // memory-only case below.
    loaded.data = sampleList<TypeParam>();
    loaded.Load();
    // A list without a file writes nothing when saved, and its Load empties it instead of keeping
    // what it held.
    if (!saved.hasFile()) {
        EXPECT_TRUE(folder.files().isEmpty());
        EXPECT_TRUE(loaded.data.empty());
        return;
    }
    // The file name starts with a slash, as in "/trasladostipos.dat"; adding 1 skips it to match
    // the folder's listing.
    EXPECT_EQ(folder.files(), QStringList{QString::fromLatin1(saved.fileName() + 1)});
    EXPECT_TRUE(sameLists(loaded.data, saved.data));

    // An empty list is a file that loads as an empty list.
    saved.data.clear();
    saved.Save();
    // Filled again, so the empty result can only come from the load.
    loaded.data = sampleList<TypeParam>();
    loaded.Load();
    EXPECT_TRUE(loaded.data.empty());
    EXPECT_EQ(folder.files().size(), 1);
    EXPECT_TRUE(folder.log.lines().isEmpty());
}

// Built without a storage, Save must be harmless even for a class that has a file, and Load still
// empties the list.
TYPED_TEST(Container, WithoutStorageSavesAndLoadsNothing)
{
    TypeParam envelope;
    envelope.data = sampleList<TypeParam>();
    envelope.Save();
    envelope.Load();
    EXPECT_TRUE(envelope.data.empty());
}

// Each replace puts a new file in place, so a file that keeps its inode was not rewritten.
ino_t inodeOf(const QString &path)
{
    // `struct` is needed because `stat` also names the function. A file that cannot be examined
    // gives 0.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(CacheFiles, AreNotRewrittenWithTheContentTheyHold)
{
    DataFolder folder;
    TRASLADOS_TIPOS first(folder.storage.get());
    first.data = sampleList<TRASLADOS_TIPOS>();
    first.Save();

    TRASLADOS_TIPOS held(folder.storage.get());
    // Loading tells the container what the file holds, so the Save below can find nothing to
    // change although this object has never saved before.
    held.Load();
    const QString path = folder.path("/trasladostipos.dat");
    const ino_t loaded = inodeOf(path);
    held.data = sampleList<TRASLADOS_TIPOS>(); // the same records again, as every start downloads them
    held.Save();
    EXPECT_EQ(inodeOf(path), loaded);

    // Three records become two: the content differs, so a new file must take the old one's place.
    held.data.pop_back();
    held.Save();
    const ino_t changed = inodeOf(path);
    EXPECT_NE(changed, loaded);
    held.Save(); // what it saved last is on disk too
    EXPECT_EQ(inodeOf(path), changed);

    // A file that went missing is written again, even for an empty list.
    QFile::remove(path);
    // Loading with the file gone must drop the memory of the content last saved. Otherwise the
    // Save that follows could take the empty list as already stored and leave no file.
    held.Load();
    held.Save();
    TRASLADOS_TIPOS next(folder.storage.get());
    next.Load();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(next.data.empty());

    // The registration, marked synchronised again at every start.
    REGISTRO registro(folder.storage.get());
    registro.data.Sincronizado = true;
    registro.Save();
    const QString registroPath = folder.path("/registrodispositivo.dat");
    const ino_t synchronised = inodeOf(registroPath);
    // A second object stands for the next start: it loads the flag as true, sets it to true again
    // and must not touch the file. Changing `Recordar` afterwards must.
    REGISTRO again(folder.storage.get());
    again.Load();
    again.data.Sincronizado = true;
    again.Save();
    EXPECT_EQ(inodeOf(registroPath), synchronised);
    again.data.Recordar = true;
    again.Save();
    EXPECT_NE(inodeOf(registroPath), synchronised);
    EXPECT_TRUE(folder.log.lines().isEmpty());
}

TEST(ReadBuffer, FirstRunGivesSixteenEmptyListsAndDefaultRegistration)
{
    DataFolder folder;
    READ_BUFFER buffer(folder.storage.get());
    buffer.Load();
    int lists = 0;
    // Each empty list adds 1, so the sum reaches 16 only when all of them are empty.
    forEachList(buffer, [&](auto &c) { lists += c.data.empty(); });
    EXPECT_EQ(lists, 16);

    REGISTRO registro(folder.storage.get());
    // Set before loading to show that Load restores the defaults when there is no file.
    registro.data.Recordar = true;
    registro.Load();
    EXPECT_FALSE(registro.data.Sincronizado);
    EXPECT_FALSE(registro.data.Recordar);
    EXPECT_FALSE(registro.data.Usuario);
    EXPECT_TRUE(folder.files().isEmpty());
}

TEST(ReadBuffer, NextRunStartsFromTheTenReferenceFilesAndEmptyMemoryLists)
{
    DataFolder folder;
    READ_BUFFER before(folder.storage.get());
    before.Load();
    // `c` is a reference, so its type is decayed to the plain class that `sampleList` takes. All
    // sixteen lists are filled, including those that must not reach the disk.
    forEachList(before, [](auto &c) { c.data = sampleList<std::decay_t<decltype(c)>>(); });
    before.Save();
    // Only the buffer was saved, so there is no registration file among the ten.
    EXPECT_EQ(folder.files(), (QStringList{"accesorioscuidados.dat", "mediostransportes.dat", "motivos.dat", "sitios.dat",
                                           "tiposaccesorioscuidados.dat", "tipossitios.dat", "tiposusuarioscamilleros.dat",
                                           "trasladosestados.dat", "trasladostipos.dat", "usuarioscamilleros.dat"}));

    READ_BUFFER after(folder.storage.get());
    after.Load();
    // The sixteen lists split into ten with a file, which must return equal records, and six held
    // in memory, which must start empty although they were filled before the save.
    int kept = 0, empty = 0;
    forEachList(after, [&](auto &c) {
        if (c.hasFile())
            kept += sameLists(c.data, sampleList<std::decay_t<decltype(c)>>());
        else
            empty += c.data.empty();
    });
    EXPECT_EQ(kept, 10);
    EXPECT_EQ(empty, 6);
}

TEST(Registration, RemembersTheWholeUserWhileThePasswordAndPushTokenStaySealedOnDisk)
{
    const QString password = QStringLiteral("Clave-Secreta-ñ-123");
    const QString token = QStringLiteral("fcm-token-0123456789abcdefghij");
    DataFolder folder;
    USUARIOS_CAMILLEROS users(folder.storage.get());
    users.data = {std::make_shared<records::UsuarioCamillero>(filledRecord<records::UsuarioCamillero>(1))};
    users.data[0]->password = password;
    users.data[0]->pushNotificationID = token;
    users.data[0]->legajo = QString(""); // empty, not none
    users.Save();
    REGISTRO saved(folder.storage.get());
    saved.data.Sincronizado = true;
    saved.data.Recordar = true;
    // The registration shares the record with the user list, so the same secrets go into both
    // files.
    saved.data.Usuario = users.data[0];
    saved.Save();

    // QDataStream puts a four-byte length before the text. "ab" in big-endian order gives 00 00 00
    // 04 00 61 00 62, and only the last four bytes are kept, so the search does not depend on the
    // length.
    const auto utf16 = [](const QString &text, QDataStream::ByteOrder order) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(order);
        out << text;
        return bytes.mid(4); // without the length
    };
    // Each secret is sought as UTF-8 and as UTF-16 in both byte orders. The user name, stored in
    // the clear, must be found in the same bytes; without that control, a search that never
    // matches would pass.
    for (const char *file : {"/usuarioscamilleros.dat", "/registrodispositivo.dat"}) {
        const QByteArray bytes = folder.bytes(file);
        for (const QString &secret : {password, token}) {
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << file;
            EXPECT_FALSE(bytes.contains(utf16(secret, QDataStream::BigEndian))) << file;
            EXPECT_FALSE(bytes.contains(utf16(secret, QDataStream::LittleEndian))) << file;
        }
        EXPECT_TRUE(bytes.contains(utf16(*users.data[0]->usuario, QDataStream::BigEndian))) << "the search is blind";
    }

    REGISTRO loaded(folder.storage.get());
    loaded.Load();
    EXPECT_TRUE(loaded.data.Sincronizado && loaded.data.Recordar);
    ASSERT_TRUE(loaded.data.Usuario);
    EXPECT_TRUE(records::sameRecord(*loaded.data.Usuario, *users.data[0]));
    EXPECT_EQ(loaded.data.Usuario->password, password);
    EXPECT_EQ(loaded.data.Usuario->legajo, QString(""));
    EXPECT_TRUE(loaded.data.Usuario->legajo.has_value());

    USUARIOS_CAMILLEROS usersAgain(folder.storage.get());
    usersAgain.Load();
    EXPECT_TRUE(sameLists(usersAgain.data, users.data));

    // `loaded` still holds the user from the earlier load, so this also shows that loading a
    // registration without a user clears the old one.
    saved.data.Usuario.reset();
    saved.Save();
    loaded.Load();
    EXPECT_FALSE(loaded.data.Usuario);
}

// A registration written before push tokens were sealed still loads, and is sealed at once.
TEST(Registration, AnEarlierFileWithThePushTokenInTheClearLoadsAndIsSealed)
{
    const QString token = QStringLiteral("fcm-token-0123456789abcdefghij");
    DataFolder folder;
    records::RegistroDispositivo earlier;
    earlier.Sincronizado = true;
    earlier.Usuario = std::make_shared<records::UsuarioCamillero>(filledRecord<records::UsuarioCamillero>(1));
    earlier.Usuario->pushNotificationID = token;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The header's schema and the writer must both use the earlier sealing, so that the file
        // describes the layout its body really has.
        cache::writeHeader(out, cache::schemaOf<records::RegistroDispositivo>(cache::Sealing::earlier()));
        cache::Writer w{out, folder.storage->cipher(), cache::Sealing::earlier()};
        cache::putRecord(w, earlier);
    }
    // This seal completes the file's frame and does not hide the fields: the token is still
    // readable in the file, as the check below requires.
    folder.write(QLatin1String(REGISTRO::fileName), cache::seal(bytes));
    QByteArray plain;
    {
        QDataStream out(&plain, QIODevice::WriteOnly);
        out << token;
    }
    // Proves that the token starts out in the clear; otherwise its absence after the load would
    // mean nothing.
    ASSERT_TRUE(folder.bytes(QLatin1String(REGISTRO::fileName)).contains(plain.mid(4)));

    REGISTRO loaded(folder.storage.get());
    // Load alone must rewrite the file: no Save is called before the bytes are searched again.
    loaded.Load();
    ASSERT_TRUE(loaded.data.Usuario);
    EXPECT_TRUE(records::sameRecord(*loaded.data.Usuario, *earlier.Usuario));
    EXPECT_TRUE(loaded.data.Sincronizado);
    EXPECT_FALSE(folder.bytes(QLatin1String(REGISTRO::fileName)).contains(plain.mid(4)));
    // The old layout must be accepted as such and not set aside as a damaged file.
    EXPECT_FALSE(QFile::exists(folder.path(QLatin1String(REGISTRO::fileName)) + ".corrupt"));
}

} // namespace
