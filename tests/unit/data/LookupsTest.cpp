/*
 * Checks how records are found in the lists held in memory: by key, by transfer, by reason class
 * and by login. The tests fill the buffer of a UnitRoot directly and ask its gdm; record lookups
 * are compared by reference, so an equal copy of the right record would fail. Where one record is
 * wanted and several match, the first in list order is expected, even after a long list was
 * changed without the lookup being told. The login test runs its table twice, without a worker and
 * with one, and reads the JSON text handed to the callback.
 */
#include "DataTestSupport.h"

#include "platform/PasswordHash.h"
#include "platform/Worker.h"
#include "records/Json.h"

#include <gtest/gtest.h>

using namespace datatest;

namespace {

// Makes a record with nothing but its key set. R::key is a pointer to the member that serves as
// key, so the same helper works for numeric ids and for text codes.
template <class R, class Key>
Ref<R> keyed(Key key)
{
    auto r = std::make_shared<R>();
    (*r).*R::key = key;
    return r;
}

// A list holding another key, then two records with `key`: the lookup must give the first of
// the two, the very object held, and none for a key that is absent.
template <class R, class Lookup, class Key>
void expectFirstMatch(RefList<R> &list, Lookup lookup, Key key, Key absent, const char *name)
{
    const auto first = keyed<R>(key);
    // The leading record has a default key, 0 for the ids and no text for the patients. With key 4
    // the list is 0, 4, 4 and the middle object must come back: taking the front record or the
    // last match would fail.
    list = {keyed<R>(Key()), first, keyed<R>(key)};
    EXPECT_EQ(lookup(key), first) << name;
    EXPECT_EQ(lookup(absent), nullptr) << name;
}

TEST(Lookups, EachGivesTheFirstRecordOfItsListWithTheKey)
{
    UnitRoot root;
    auto &b = root.buffer();
    auto &g = root.gdm;
    expectFirstMatch(b.Sitios.data, [&](qint32 k) { return g.getSitiosByID(k); }, 4, 5, "sitios");
    expectFirstMatch(b.MediosTransportes.data, [&](qint32 k) { return g.getMedioTransporteByID(k); }, 4, 5, "medios");
    expectFirstMatch(b.AccesoriosCuidados.data, [&](qint32 k) { return g.getAccesorioCuidadoByID(k); }, 4, 5, "accesorios");
    expectFirstMatch(b.TrasladosDestinos.data, [&](qint32 k) { return g.getTrasladoDestinoByID(k); }, 4, 5, "destinos");
    expectFirstMatch(b.TrasladosTipos.data, [&](qint32 k) { return g.getTrasladoTipoById(k); }, 4, 5, "tipos");
    expectFirstMatch(b.TrasladosEstados.data, [&](qint32 k) { return g.getEstadoByID(k); }, 4, 5, "estados");
    expectFirstMatch(b.UsuariosCamilleros.data, [&](qint32 k) { return g.getUsuarioCamilleroByID(k); }, 4, 5, "usuarios");
    expectFirstMatch(b.Traslados.data, [&](qint32 k) { return g.getTrasladoById(k); }, 4, 5, "traslados");
    // The absent code differs from the present one in case alone, so a lookup that ignored case
    // would fail here.
    expectFirstMatch(b.Pacientes.data, [&](const Text &k) { return g.getPacienteByCodigo(k); }, Text(QStringLiteral("A12")),
                     Text(QStringLiteral("a12")), "pacientes");
}

TEST(Lookups, PatientCodesCompareAsExactText)
{
    UnitRoot root;
    const auto none = keyed<Paciente>(Text());
    const auto empty = keyed<Paciente>(Text(QString()));
    const auto upper = keyed<Paciente>(Text(QStringLiteral("A12")));
    // The order matters: the record with an empty code stands before the one with no code. A
    // lookup that took the two for the same would answer std::nullopt with the record in the
    // middle instead of the last one.
    root.buffer().Pacientes.data = {upper, empty, none};
    const std::pair<Text, Ref<Paciente>> cases[] = {
        {QStringLiteral("A12"), upper}, {QStringLiteral("a12"), nullptr}, {QStringLiteral("A12 "), nullptr},
        {QString(), empty},             {std::nullopt, none},
    };
    for (const auto &[code, expected] : cases)
        EXPECT_EQ(root.gdm.getPacienteByCodigo(code), expected) << code.value_or(QStringLiteral("<none>")).toStdString();
}

// Long lists are looked up through an index; whatever happens to the list, the answer must stay
// the first record with the key in list order.
TEST(Lookups, LongListsAnswerAsAStraightSearchWhateverChanges)
{
    UnitRoot root;
    // A reference to the buffer's own list, so the edits below reach it without passing through
    // any method that could announce them.
    auto &sites = root.buffer().Sitios.data;
    for (int i = 0; i < 300; ++i)
        sites.push_back(keyed<Sitio>(i));
    // Compares with a plain search of the same list at the same moment, so no expected position is
    // written down. Of the ids, 999 and 7000 are missing at first and turn up later, while 300
    // stays missing throughout.
    const auto check = [&](const char *after) {
        for (qint32 id : {0, 10, 50, 60, 150, 299, 300, 999, 7000})
            EXPECT_EQ(root.gdm.getSitiosByID(id), data::KeyIndex<Sitio>::straight(sites, id)) << after << " id " << id;
    };
    // This first round also puts the index to use, so that the changes below meet one that was
    // made for the older list.
    check("first use");

    store::SITIOS merged;
    merged.data = {keyed<Sitio>(10), keyed<Sitio>(999)};
    root.sm.updateSitios(merged);
    // The merged object itself must be found, not the earlier record with the same id.
    EXPECT_EQ(root.gdm.getSitiosByID(10), merged.data[0]);
    check("a merge");

    sites.erase(sites.begin());
    check("the first record removed");
    // The size stays the same here, so an index that watched the size alone would go on giving the
    // replaced object.
    sites[49] = keyed<Sitio>(50);
    check("a record replaced in place");
    // The list itself is not touched at all, just a record in it. The lookup has to notice that
    // the key it remembers for this record no longer fits, and also find 7000.
    sites[59]->idSitio = 7000;
    check("a key changed in place");
    // A second 150 goes in near the front and becomes the first match, and the removal at the end
    // brings the size back to what it was.
    sites.insert(sites.begin() + 3, keyed<Sitio>(150));
    sites.pop_back();
    check("an insert and a removal");
}

TEST(Lookups, AccessoryNamesStopAtTheFirstUnknownAccessory)
{
    UnitRoot root;
    auto &b = root.buffer();
    for (auto [id, nombre] : {std::pair{1, "SILLA"}, std::pair{2, "OXIGENO"}}) {
        auto a = keyed<AccesorioCuidado>(id);
        a->nombre = QString::fromLatin1(nombre);
        b.AccesoriosCuidados.data.push_back(a);
    }
    const auto assign = [](qint32 traslado, qint32 accesorio) {
        auto a = std::make_shared<TrasladoAccesorioCuidado>();
        a->idTraslado = traslado;
        a->idAccesorioCuidado = accesorio;
        return a;
    };
    // Transfer 7 has accessories 2, 99 and 1 in that order. The names give OXIGENO, then 99 is
    // unknown and the walk ends, so SILLA is not reached although accessory 1 exists. Transfer 9
    // has 1 and 2, both known, and gives both names in the order of assignment.
    b.TrasladosAccesoriosCuidados.data = {assign(7, 2), assign(8, 1), assign(7, 99), assign(7, 1), assign(9, 1),
                                          assign(9, 2)};
    EXPECT_EQ(root.gdm.getTrasladoAccesoriosCuidados(7), QStringList{QStringLiteral("OXIGENO")});
    EXPECT_EQ(root.gdm.getTrasladoAccesoriosCuidados(9), (QStringList{QStringLiteral("SILLA"), QStringLiteral("OXIGENO")}));
    EXPECT_TRUE(root.gdm.getTrasladoAccesoriosCuidados(5).isEmpty());
    // A different method, with one more s in its name: it gives the assignments themselves, so the
    // one with the unknown accessory counts too.
    EXPECT_EQ(root.gdm.getTrasladosAccesoriosCuidados(7).size(), 3u);
}

TEST(Lookups, ReasonsOfOneClassMatchTheClassExactlyInListOrder)
{
    UnitRoot root;
    RefList<Motivo> motivos;
    for (auto [id, clase] : {std::pair{1, "C"}, std::pair{2, "P"}, std::pair{3, "C"}, std::pair{4, "c"}}) {
        motivos.push_back(keyed<Motivo>(id));
        motivos.back()->clase = QString::fromLatin1(clase);
    }
    motivos.push_back(keyed<Motivo>(5)); // no class
    root.buffer().Motivos.data = motivos;
    EXPECT_EQ(root.gdm.getMotivos(QStringLiteral("C")), (RefList<Motivo>{motivos[0], motivos[2]}));
    EXPECT_EQ(root.gdm.getMotivos(QStringLiteral("c")), RefList<Motivo>{motivos[3]});
    EXPECT_TRUE(root.gdm.getMotivos(QStringLiteral("L")).empty());
    // Asking with an empty class must not bring up reason 5, which has no class.
    EXPECT_TRUE(root.gdm.getMotivos(QString()).empty());
}

// Stored and typed values are trimmed and lower-cased before they are compared, so user 1 gets in
// with jperez and camilla1. The first match decides and the type is looked at afterwards: super
// finds user 2 of type 3 and is turned away, although user 3 has the same login and type 2. No row
// lets in users 4 and 7, who have no password.
TEST(Login, FindsTheFirstMatchingUserAndLetsOnlyBearersIn)
{
    UnitRoot root;
    const auto user = [](qint32 id, Text usuario, Text password, qint32 tipo) {
        auto u = keyed<UsuarioCamillero>(id);
        u->usuario = usuario;
        u->password = password;
        u->idTipoUsuario = tipo;
        return u;
    };
    const auto s = [](const char *t) { return Text(QString::fromUtf8(t)); };
    root.buffer().UsuariosCamilleros.data = {
        user(1, s(" JPerez "), s("Camilla1 "), 2), user(2, s("super"), s("x"), 3), user(3, s("super"), s("x"), 2),
        user(4, std::nullopt, std::nullopt, 2),    user(5, s("dup"), s("p"), 2),   user(6, s("dup"), s("p"), 2),
        user(7, s(""), std::nullopt, 2),
        // A service that keeps hashes serves the hash of the trimmed, lower-case password.
        user(8, s("hashed"), platform::password::hash(QStringLiteral("camilla9")), 2),
        user(9, s("broken"), s("$argon2id$v=19$nonsense"), 2),
    };
    const struct {
        const char *login, *password;
        qint32 expected; // 0: nobody
    } cases[] = {
        {"jperez", "camilla1", 1}, {"  JPEREZ", "CAMILLA1\t", 1}, {"jperez", "camilla2", 0}, {"perez", "camilla1", 0},
        {"super", "x", 0},         {"dup", "p", 5},               {"", "", 0},
        {"hashed", "camilla9", 8}, {" HASHED", "Camilla9 ", 8},   {"hashed", "camilla8", 0},
        // A damaged hash string is never compared as a password.
        {"broken", "$argon2id$v=19$nonsense", 0},
    };
    // Without a worker every check answers before login() returns; with one, a hash is checked
    // there and the answer comes when the worker hands it back.
    platform::ManualWorker worker;
    for (const bool onWorker : {false, true})
    for (const auto &c : cases) {
        SCOPED_TRACE(onWorker ? "on the worker" : "inline");
        root.services.worker = onWorker ? &worker : nullptr;
        // The callback holds a reference to this local, so runAll() has to deliver a waiting
        // answer before the round ends.
        QString answer;
        root.gdm.login(QString::fromUtf8(c.login), QString::fromUtf8(c.password), [&](const QString &text) { answer = text; });
        // Just the users whose stored password looks like a hash go to the worker, the damaged
        // hash included. The other checks answer before login() returns even when a worker is set.
        const bool hashChecked = QByteArray(c.login).trimmed().toLower() == "hashed" || QByteArray(c.login) == "broken";
        EXPECT_EQ(answer.isEmpty(), onWorker && hashChecked) << c.login;
        EXPECT_EQ(worker.pendingCount(), onWorker && hashChecked ? 1 : 0) << c.login;
        worker.runAll();
        ASSERT_FALSE(answer.isEmpty()) << c.login;
        const auto users = json::readData<UsuarioCamillero>(answer.toUtf8());
        ASSERT_TRUE(users) << answer.toStdString();
        // A refused login still gets an answer: a well-formed list without users, not an empty
        // text.
        if (!c.expected) {
            EXPECT_TRUE(users->empty()) << c.login << " / " << c.password;
            EXPECT_EQ(answer, QStringLiteral("{\"data\":[]}"));
        } else {
            ASSERT_EQ(users->size(), 1u) << c.login;
            EXPECT_EQ(users->front()->idUsuario, c.expected) << c.login;
            // The password goes out as it is stored, not in its trimmed, lower-case form: for user
            // 1 the capital and the trailing space are kept.
            EXPECT_EQ(users->front()->password, root.gdm.getUsuarioCamilleroByID(c.expected)->password);
        }
    }
}

} // namespace
