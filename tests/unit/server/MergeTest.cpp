/*
 * Runs downloaded lists through SessionManagement's update methods and checks what the attached
 * READ_BUFFER holds afterwards. One template builds a case for each list that is merged by key:
 * the case fills the held list, saves it, merges a download, then merges an empty one. Records are
 * made and read back through the member that R::key points to, so the same steps serve number and
 * text keys. Transfers and the exact comparison of text keys have tests of their own.
 */
#include "ServerRig.h"
#include "server/KeyedMerge.h"
#include "server/SessionManagement.h"
#include "store/Containers.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace server;
using server::testing::ServerRig;
using store::READ_BUFFER;

namespace {

// The session is given the buffer's address, so the buffer is declared first: members are
// destroyed in reverse order, and the session goes before what it points to.
struct Session : ServerRig {
    READ_BUFFER buffer{&storage};
    SessionManagement session{services, storage, QStringLiteral("http://hospital.test/write")};
    Session() { session.attachReadBuffer(&buffer); }
    // A data folder that does not exist gives an empty list as well.
    QStringList files() const { return QDir(storage.dataDir()).entryList(QDir::Files); }
};

// The key type must be exactly qint32 to count as a number; other key types are handled as text.
template <class R>
constexpr bool numberKey = std::is_same_v<KeyOf<R>, qint32>;

template <class R>
QString keyText(int key)
{
    return numberKey<R> ? QString::number(key) : QStringLiteral("A%1").arg(key);
}

template <class R>
records::Ref<R> record(int key)
{
    auto r = std::make_shared<R>();
    // The branch not taken is discarded for this R. With a plain if, both assignments would have
    // to compile for number and text keys alike.
    if constexpr (std::is_same_v<KeyOf<R>, qint32>)
        (*r).*R::key = key;
    else
        (*r).*R::key = QStringLiteral("A%1").arg(key);
    return r;
}

// Keeps order and duplicates, so comparing the result also checks positions. A record without a
// text key shows as "none".
template <class R>
QStringList keysOf(const records::RefList<R> &list)
{
    QStringList keys;
    for (const auto &r : list) {
        if constexpr (std::is_same_v<KeyOf<R>, qint32>)
            keys << QString::number((*r).*R::key);
        else
            keys << ((*r).*R::key).value_or(QStringLiteral("none"));
    }
    return keys;
}

// std::function hides the container type, so cases for different lists fit in one array.
struct MergeCase {
    const char *name;
    std::function<void()> run;
};

// Held 1,2,3,2 and a download of 2',9,9': every old 2 goes, the download's own objects are
// appended in order (duplicates too), and a list with a file rewrites it; an empty download
// changes nothing and leaves the file alone.
template <class C>
MergeCase byKey(const char *name, C READ_BUFFER::*list, void (SessionManagement::*merge)(const C &))
{
    // Captures by value because the case runs after byKey has returned; references to its
    // parameters would dangle by then.
    return {name, [=] {
        using R = typename C::Record;
        Session rig;
        C &held = rig.buffer.*list;
        held.data = {record<R>(1), record<R>(2), record<R>(3), record<R>(2)};
        // A list with a file now has 1,2,3,2 on disk, so the reload further down matches the
        // merged list only if the merge itself saved.
        held.Save();
        C download;
        download.data = {record<R>(2), record<R>(9), record<R>(9)};
        (rig.session.*merge)(download);

        QStringList expected;
        for (int key : {1, 3, 2, 9, 9})
            expected << keyText<R>(key);
        EXPECT_EQ(keysOf(held.data), expected);
        // Records 1 and 3 survive at indexes 0 and 1, so the download starts at index 2.
        // References are compared, not contents: a copy with the same key would fail.
        for (size_t i = 0; i < download.data.size(); ++i)
            EXPECT_EQ(held.data[2 + i], download.data[i]) << "the incoming objects themselves";

        if (held.hasFile()) {
            C reloaded(&rig.storage);
            reloaded.Load();
            EXPECT_EQ(keysOf(reloaded.data), keysOf(held.data)) << "file rewritten";
            // Gives the file a date in 2001, so a write by the empty merge shows even if it leaves
            // the same bytes.
            rig.backdate(QLatin1String(held.fileName()));
        } else {
            EXPECT_TRUE(rig.files().isEmpty()) << "memory only";
        }

        const auto before = held.data;
        (rig.session.*merge)(C{});
        EXPECT_EQ(held.data, before);
        if (held.hasFile()) {
            EXPECT_TRUE(rig.untouchedSinceBackdate(QLatin1String(held.fileName()))) << "empty download wrote the file";
        }
    }};
}

// C is deduced from both the list and the update method, so a row that pairs two different
// container types does not compile.
const MergeCase mergeCases[] = {
    byKey("AccesoriosCuidados", &READ_BUFFER::AccesoriosCuidados, &SessionManagement::updateAccesoriosCuidados),
    byKey("MediosTransportes", &READ_BUFFER::MediosTransportes, &SessionManagement::updateMediosTransportes),
    byKey("Pacientes", &READ_BUFFER::Pacientes, &SessionManagement::updatePacientes),
    byKey("Sitios", &READ_BUFFER::Sitios, &SessionManagement::updateSitios),
    byKey("Motivos", &READ_BUFFER::Motivos, &SessionManagement::updateMotivos),
    byKey("TiposAccesoriosCuidados", &READ_BUFFER::TiposAccesoriosCuidados, &SessionManagement::updateTiposAccesoriosCuidados),
    byKey("TiposSitios", &READ_BUFFER::TiposSitios, &SessionManagement::updateTiposSitios),
    byKey("TiposUsuariosCamilleros", &READ_BUFFER::TiposUsuariosCamilleros, &SessionManagement::updateTiposUsuariosCamilleros),
    byKey("TrasladosAccesoriosCuidados", &READ_BUFFER::TrasladosAccesoriosCuidados,
          &SessionManagement::updateTrasladosAccesoriosCuidados),
    byKey("TrasladosEstados", &READ_BUFFER::TrasladosEstados, &SessionManagement::updateTrasladosEstados),
    byKey("TrasladosTipos", &READ_BUFFER::TrasladosTipos, &SessionManagement::updateTrasladosTipos),
    byKey("TrasladosDestinos", &READ_BUFFER::TrasladosDestinos, &SessionManagement::updateTrasladosDestinos),
    byKey("Mensajes", &READ_BUFFER::Mensajes, &SessionManagement::updateMensajes),
    byKey("TrasladosObservaciones", &READ_BUFFER::TrasladosObservaciones, &SessionManagement::updateTrasladosObservaciones),
    byKey("UsuariosCamilleros", &READ_BUFFER::UsuariosCamilleros, &SessionManagement::updateUsuariosCamilleros),
};

} // namespace

TEST(Merge, ByKeyForEveryList)
{
    for (const MergeCase &c : mergeCases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// Unlike in the keyed lists, no held record survives here: 1 to 5 give way to 7,2 in the
// download's order, although 2 is on both sides. An empty download leaves the five in place.
TEST(Merge, TransfersAreReplacedWholeByANonEmptyDownload)
{
    Session rig;
    auto &held = rig.buffer.Traslados.data;
    for (int id : {1, 2, 3, 4, 5})
        held.push_back(record<records::Traslado>(id));
    rig.session.updateTraslados(store::TRASLADOS{});
    EXPECT_EQ(keysOf(held), (QStringList{"1", "2", "3", "4", "5"}));

    store::TRASLADOS download;
    download.data = {record<records::Traslado>(7), record<records::Traslado>(2)};
    rig.session.updateTraslados(download);
    EXPECT_EQ(held, download.data);
    EXPECT_TRUE(rig.files().isEmpty());
}

TEST(Merge, AdmissionNumbersCompareAsExactText)
{
    Session rig;
    auto patient = [](const char *numero) {
        auto p = std::make_shared<records::Paciente>();
        p->numeroAdmision = QString::fromLatin1(numero);
        return p;
    };
    // Just the last of the three equals the incoming "A12": the first differs in case, the second
    // by a trailing space.
    rig.buffer.Pacientes.data = {patient("a12"), patient("A12 "), patient("A12")};
    store::PACIENTES download;
    download.data = {patient("A12")};
    rig.session.updatePacientes(download);
    EXPECT_EQ(keysOf(rig.buffer.Pacientes.data), (QStringList{"a12", "A12 ", "A12"}));
    // The keys would read the same had nothing been merged, since "A12" was already last; the
    // reference shows that the old record was really replaced.
    EXPECT_EQ(rig.buffer.Pacientes.data.back(), download.data[0]);
}
