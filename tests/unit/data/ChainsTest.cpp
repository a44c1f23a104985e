/*
 * Plays the service to the data layer's chained downloads: a test answers one waiting request
 * through the fake HTTP client and checks what that answer sets off, be it the next request, a
 * merge into the read buffer, a call on the board or the end of the chain. The first fixture
 * covers the catalogue chain, and the one built on it fills the catalogues and covers transfers,
 * messages and the writes waiting in the queue. Recorded calls and log lines pile up within a
 * test, so loops clear them before the step they check.
 */
#include "DataTestSupport.h"

#include "platform/Worker.h"
#include "records/Json.h"

#include <gtest/gtest.h>

#include <map>

using namespace datatest;

namespace {

const QString Base = QStringLiteral("http://hospital.test/api");
// The stamp a read asks from while the device holds no record of that list.
const QString Epoch = QStringLiteral("2020-01-01T00:00:00.000");

// The order is the chain's own, and the tests rely on it by answering from first to last. A path
// ending in "=" takes a stamp after it; "/TrasladosTipos" has none and is asked for whole.
const char *const CataloguePaths[] = {
    "/AccesoriosCuidados?fechaModificacion=", "/MediosTransportes?fechaModificacion=", "/Sitios?fechaModificacion=",
    "/Motivos?fechaModificacion=", "/TiposAccesoriosCuidados?fechaModificacion=", "/TiposSitios?fechaModificacion=",
    "/TiposUsuariosCamilleros?fechaModificacion=", "/TrasladosEstados?fechaModificacion=", "/TrasladosTipos",
    "/UsuariosCamilleros?fechaModificacion=",
};

struct Chains : ::testing::Test {
    // Answers the unanswered request whose path begins with `start`.
    void answer(const QString &start, const QByteArray &body, int status = 200)
    {
        // The first match is answered, so `start` must tell the paths apart: "/Traslados?" needs
        // its question mark, or it would also fit "/TrasladosDestinos". The loop returns right
        // after the reply because the reply can send the chain's next request and so change the
        // list being walked.
        for (int i = 0; i < root.http.pendingCount(); ++i) {
            const QString url = root.http.pending(i).url;
            if (url.startsWith(Base + start)) {
                root.http.reply(i, platform::FakeHttpClient::response(status, body, url));
                return;
            }
        }
        // Marks the test as failed but lets it run on, so a missing request may bring further
        // failures after this one.
        ADD_FAILURE() << "no request for " << start.toStdString() << "; pending: " << pendingPaths().join(' ').toStdString();
    }
    QStringList pendingPaths() const
    {
        QStringList out;
        for (int i = 0; i < root.http.pendingCount(); ++i)
            out << root.http.pending(i).url.mid(Base.size());
        return out;
    }
    QStringList requested() const
    {
        QStringList out;
        for (const auto &r : root.http.requests())
            out << r.url.mid(Base.size());
        return out;
    }
    // Loads the flag afresh from the storage, so it shows what was saved and not what an object in
    // memory holds.
    bool sincronizado()
    {
        store::REGISTRO registro(&root.storage);
        registro.Load();
        return registro.data.Sincronizado;
    }
    void setSincronizado()
    {
        store::REGISTRO registro(&root.storage);
        registro.data.Sincronizado = true;
        registro.Save();
    }

    UnitRoot root;
    int actions = 0;
    QList<bool> panel;
};

TEST_F(Chains, FullChainRunsTheTenStepsInOrderAndEndsSynchronised)
{
    root.gdm.bindLoadingPanel([&](bool shown) { panel << shown; });
    root.gdm.LoadReadData([&] { ++actions; });
    EXPECT_TRUE(root.gdm.pnlLoadingShown());
    for (const char *path : CataloguePaths) {
        // One request at a time: a step is asked for only when the one before it has been
        // answered.
        ASSERT_EQ(pendingPaths().size(), 1);
        const QString expected = QLatin1String(path) + (QLatin1String(path).endsWith('=') ? Epoch : QString());
        EXPECT_EQ(pendingPaths().front(), expected);
        // Looked at before each answer, the tenth included: the flag is saved only once the last
        // step is in.
        EXPECT_FALSE(sincronizado());
        answer(QLatin1String(path), "[]");
    }
    EXPECT_EQ(root.http.pendingCount(), 0);
    EXPECT_TRUE(sincronizado());
    EXPECT_EQ(actions, 1);
    // One chain gives three reports: hidden at first, shown while the steps run, hidden at the
    // end.
    EXPECT_EQ(panel, (QList<bool>{false, true, false}));
    EXPECT_TRUE(root.calls.isEmpty());
}

TEST_F(Chains, AFailedStepEndsTheFullChainByWhatTheDeviceHadSynchronised)
{
    // The order false, true matters. setSincronizado() writes to the storage that all the passes
    // share, so the passes for a device not yet synchronised must come first.
    for (bool synchronisedBefore : {false, true}) {
        // Steps before `failing` get an empty list, then that step gets 404 when its index is even
        // and 500 when it is odd. With failing = 3, three steps succeed and "/Motivos" gets 500.
        for (size_t failing = 0; failing < std::size(CataloguePaths); ++failing) {
            UnitRoot &r = root;
            r.calls.clear();
            actions = 0;
            if (synchronisedBefore)
                setSincronizado();
            r.gdm.LoadReadData([&] { ++actions; });
            for (size_t step = 0; step < failing; ++step)
                answer(QLatin1String(CataloguePaths[step]), "[]");
            answer(QLatin1String(CataloguePaths[failing]), "", failing % 2 ? 500 : 404);
            EXPECT_EQ(r.http.pendingCount(), 0) << "no step after a failure";
            EXPECT_FALSE(r.gdm.pnlLoadingShown());
            // A device synchronised earlier can work with what it holds, so the action runs and no
            // dialog appears. One that never was gets the dialog instead, and its action is not
            // run.
            EXPECT_EQ(actions, synchronisedBefore ? 1 : 0) << "step " << failing + 1;
            EXPECT_EQ(r.calls, synchronisedBefore ? QStringList() : QStringList{QStringLiteral("showDialogErrorConexion")});
            // A failed chain neither sets the flag nor takes it away.
            EXPECT_EQ(sincronizado(), synchronisedBefore);
        }
    }
}

// At start the cache files load on a worker while the probe is out: the chain that the probe's
// answer begins asks nothing until the lists are held, then asks from their stamps and merges
// into them.
TEST(ChainsAtStart, TheCatalogueChainWaitsForTheCacheFilesToLoad)
{
    // The root inherits from this platform, so the worker is already in `services` when the root's
    // own members are built. The constructor runs before the worker member exists, so it may do no
    // more than store its address.
    struct WorkerPlatform : UnitPlatform {
        WorkerPlatform() { services.worker = &worker; }
        platform::ManualWorker worker;
    };
    DataRoot<WorkerPlatform> root;
    // The root already exists, but its cache files are read only when the manual worker runs, so a
    // file saved here is still found by that load.
    store::ACCESORIOS_CUIDADOS cached(&root.storage);
    auto accesorio = std::make_shared<AccesorioCuidado>();
    accesorio->idAccesorioCuidado = 4;
    accesorio->fechaModificacion = at(3, 9, 30);
    cached.data.push_back(accesorio);
    cached.Save();

    int actions = 0;
    root.gdm.LoadReadData([&] { ++actions; });
    EXPECT_TRUE(root.gdm.pnlLoadingShown());
    EXPECT_EQ(root.http.pendingCount(), 0);

    // Loading the file releases the chain, whose first request asks from the cached record's
    // stamp, 09:30 on 3 May, and not from the epoch.
    root.worker.runAll();
    ASSERT_EQ(root.http.pendingCount(), 1);
    EXPECT_EQ(root.http.pending().url, Base + "/AccesoriosCuidados?fechaModificacion=2024-05-03T09:30:00.000");
    // Record 5 joins the cached record 4, which makes the two counted below. A list that was
    // replaced by the answer would hold one.
    root.http.replyStatus(200, R"([{"idAccesorioCuidado":5}])");
    // Each answer sends the next step's request, so the loop ends when the chain does.
    while (root.http.pendingCount() > 0)
        root.http.replyStatus(200, "[]");
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(root.buffer().AccesoriosCuidados.data.size(), 2u);
    EXPECT_FALSE(root.log.contains(QStringLiteral("Merge without a read buffer")));
}

TEST_F(Chains, AnUnreadableBodyFailsTheStepAndMergesNothing)
{
    // All of these come with status 200, so it is the reading that fails the step. In the fourth
    // body the first site is good and the second has text for its id; the good one must not be
    // merged either.
    const std::pair<QByteArray, const char *> bodies[] = {
        {"{}", ""}, {"[1]", ""}, {R"([{"idSitio":null}])", "idSitio"}, {R"([{"idSitio":1},{"idSitio":"dos"}])", "idSitio"},
        {"<html>", ""}, {"", ""},
    };
    for (const auto &[body, key] : bodies) {
        root.calls.clear();
        root.log.clear();
        root.gdm.LoadReadData([&] { ++actions; });
        answer(QStringLiteral("/AccesoriosCuidados"), "[]");
        answer(QStringLiteral("/MediosTransportes"), "[]");
        answer(QStringLiteral("/Sitios"), body);
        EXPECT_EQ(root.http.pendingCount(), 0) << body.toStdString();
        EXPECT_TRUE(root.buffer().Sitios.data.empty());
        EXPECT_FALSE(root.gdm.pnlLoadingShown());
        // The device was not synchronised before, so an unreadable body ends in the same dialog as
        // a failed request.
        EXPECT_EQ(root.calls, QStringList{QStringLiteral("showDialogErrorConexion")});
        EXPECT_TRUE(root.log.contains(QStringLiteral("unreadable answer from /Sitios?fechaModificacion=") + Epoch))
            << body.toStdString();
        EXPECT_TRUE(root.log.contains(QLatin1String(key))) << root.log.lines().join('\n').toStdString();
    }
    EXPECT_EQ(actions, 0);
}

// Fills the catalogues with just the ids that known() refers to: sites 1 and 2, transport 3, state
// 4, type 5, accessory 6 and bearer 1. A test makes a reference unknown by putting 99 in its
// place, so a change to these ids must be made in known() too.
struct TransferChain : Chains {
    TransferChain()
    {
        auto &b = root.buffer();
        for (qint32 id : {1, 2}) {
            b.Sitios.data.push_back(std::make_shared<Sitio>());
            b.Sitios.data.back()->idSitio = id;
        }
        b.MediosTransportes.data = {std::make_shared<MedioTransporte>(MedioTransporte{3, {}, {}, false, {}, {}})};
        b.TrasladosEstados.data = {std::make_shared<TrasladoEstado>(TrasladoEstado{4, {}, {}})};
        b.TrasladosTipos.data = {std::make_shared<TrasladoTipo>(TrasladoTipo{5, {}, {}})};
        b.AccesoriosCuidados.data = {std::make_shared<AccesorioCuidado>()};
        b.AccesoriosCuidados.data[0]->idAccesorioCuidado = 6;
        b.UsuariosCamilleros.data = {std::make_shared<UsuarioCamillero>()};
        b.UsuariosCamilleros.data[0]->idUsuario = 1;
        root.login.userId = 1;
    }
    // Runs one transfer chain with these answers, up to the observations.
    void run(const QByteArray &traslado, const QByteArray &accesorios = "[]", const QByteArray &destinos = "[]")
    {
        // Messages and patients are asked for together; from the patients on, an answer leads to
        // the next read, so the order below matters. `traslado` is put inside the brackets as it
        // is and may hold several records separated by commas. Patient P1 is the one known()
        // names.
        root.gdm.LoadTraslados();
        answer(QStringLiteral("/Mensajes?idUsuario=1&fechaModificacion="), "[]");
        answer(QStringLiteral("/Pacientes"), R"([{"numeroAdmision":"P1"}])");
        answer(QStringLiteral("/Traslados?"), "[" + traslado + "]");
        answer(QStringLiteral("/TrasladosAccesoriosCuidados"), accesorios);
        answer(QStringLiteral("/TrasladosDestinos"), destinos);
        answer(QStringLiteral("/TrasladosObservaciones"), "[]");
    }
    // The change goes after the usual fields, so a changed key appears twice in the object and the
    // later value counts: known("\"idEstado\":99") carries idEstado 4 and then 99, and is read as
    // 99.
    static QByteArray known(const QByteArray &change = {})
    {
        QByteArray t = R"({"idTraslado":10,"idUsuarioCamillero":1,"idSitioOrigen":1,"idSitioActual":2,)"
                       R"("idMedioTransporte":3,"idEstado":4,"idTipoTraslado":5,"numeroAdmision":"P1")";
        return t + (change.isEmpty() ? "" : "," + change) + "}";
    }
};

TEST_F(TransferChain, AnUnknownReferenceRefreshesTheCatalogueBeforeTheBoard)
{
    // A null reference counts as nothing to look up, not as unknown. Admission numbers are
    // compared by case, so "p1" does not match the patient P1.
    const struct {
        QByteArray traslado, accesorios, destinos;
        bool unknown;
    } cases[] = {
        {known(), R"([{"idTrasladoAccesorioCuidado":1,"idTraslado":10,"idAccesorioCuidado":6}])",
         R"([{"id":1,"idTraslado":10,"idDestino":2,"orden":1}])", false},
        {known(R"("idSitioActual":null,"idMedioTransporte":null,"idTipoTraslado":null,"numeroAdmision":null)"), "[]", "[]", false},
        {known(R"("idSitioOrigen":99)"), "[]", "[]", true},
        {known(R"("idSitioActual":99)"), "[]", "[]", true},
        {known(R"("idMedioTransporte":99)"), "[]", "[]", true},
        {known(R"("idEstado":99)"), "[]", "[]", true},
        {known(R"("idTipoTraslado":99)"), "[]", "[]", true},
        {known(R"("numeroAdmision":"p1")"), "[]", "[]", true},
        {known(), R"([{"idTrasladoAccesorioCuidado":1,"idTraslado":10,"idAccesorioCuidado":99}])", "[]", true},
        {known(), "[]", R"([{"id":1,"idTraslado":10,"idDestino":99,"orden":1}])", true},
    };
    root.board.enCurso = std::make_shared<Traslado>(); // keeps the user-status read out of this test
    for (const auto &c : cases) {
        root.calls.clear();
        run(c.traslado, c.accesorios, c.destinos);
        EXPECT_EQ(root.gdm.forceRefresh(), c.unknown) << c.traslado.toStdString();
        if (!c.unknown) {
            EXPECT_EQ(root.calls, QStringList{QStringLiteral("populateGrid")});
            EXPECT_EQ(root.http.pendingCount(), 0);
            continue;
        }
        EXPECT_TRUE(root.calls.isEmpty());
        // The board stays untouched until the tenth catalogue is answered. The answers are empty,
        // so id 99 is still unknown afterwards, yet the board is built and the flag cleared: one
        // refresh is tried, not one after another.
        for (const char *path : CataloguePaths) {
            EXPECT_TRUE(root.calls.isEmpty());
            answer(QLatin1String(path), "[]");
        }
        EXPECT_EQ(root.calls, QStringList{QStringLiteral("populateGrid")}) << c.traslado.toStdString();
        EXPECT_FALSE(root.gdm.forceRefresh());
        EXPECT_EQ(root.http.pendingCount(), 0);
    }
}

TEST_F(TransferChain, TwoQuietCataloguesFromOneChainRebuildTheBoardOnce)
{
    run(known(R"("idSitioOrigen":99)"));
    const QStringList started = pendingPaths();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], QStringLiteral("/UsuariosCamilleros/simple/1"));
    EXPECT_TRUE(started[1].startsWith(QStringLiteral("/AccesoriosCuidados?fechaModificacion="))) << started[1].toStdString();
    // With the refresh still due, this answer starts a catalogue chain of its own where it would
    // otherwise rebuild the board.
    answer(QStringLiteral("/UsuariosCamilleros/simple/1"), R"({"idUsuario":1,"activo":true,"turnoActivo":false})");
    // Two chains are now out, so each path is answered twice and they advance in step. Whichever
    // ends last, the board must be rebuilt a single time.
    for (const char *path : CataloguePaths) {
        answer(QLatin1String(path), "[]");
        answer(QLatin1String(path), "[]");
    }
    EXPECT_EQ(root.calls, QStringList{QStringLiteral("populateGrid")});
    EXPECT_EQ(root.http.pendingCount(), 0);
}

TEST_F(TransferChain, OnlyTheServiceSayingBothOffLogsTheBearerOut)
{
    const struct {
        QByteArray body;
        QStringList calls;
    } cases[] = {
        {R"({"idUsuario":1,"activo":false,"turnoActivo":false})", {"logout", "ShowDesconectado"}},
        {R"({"idUsuario":1,"activo":false,"turnoActivo":true})", {"populateGrid"}},
        {R"({"idUsuario":1,"activo":true,"turnoActivo":false})", {"populateGrid"}},
        // Without both flags there is nothing to decide on: logged, nothing changes.
        {"{}", {}},
        {R"({"idUsuario":1,"activo":false})", {}},
        {R"({"idUsuario":1,"turnoActivo":false})", {}},
        {R"({"idUsuario":1,"activo":false,"turnoActivo":null})", {}},
    };
    // The logout is only recorded here and the user id stays set, so the cases after the first
    // still read for bearer 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        run(known());
        // run() has already rebuilt the board once; clearing here leaves only the calls that the
        // bearer's own record causes.
        root.calls.clear();
        root.log.clear();
        answer(QStringLiteral("/UsuariosCamilleros/simple/1"), c.body);
        EXPECT_EQ(root.calls, c.calls);
        EXPECT_EQ(root.log.contains(QStringLiteral("unreadable answer from /UsuariosCamilleros/simple/1")), c.calls.isEmpty());
    }
}

TEST_F(TransferChain, AnUnreadableAnswerEndsTheChainSilently)
{
    root.gdm.LoadTraslados();
    answer(QStringLiteral("/Mensajes"), "[]");
    answer(QStringLiteral("/Pacientes"), "[]");
    // A state that is present but null makes the whole answer unreadable, whereas a record that
    // lacks the key altogether is passed over by itself. Unlike the catalogue chain, this one
    // shows no dialog: the log is the only trace.
    answer(QStringLiteral("/Traslados?"), R"([{"idTraslado":10,"idEstado":null}])");
    EXPECT_EQ(root.http.pendingCount(), 0);
    EXPECT_TRUE(root.buffer().Traslados.data.empty());
    EXPECT_TRUE(root.calls.isEmpty());
    EXPECT_TRUE(root.log.contains(QStringLiteral("unreadable answer from /Traslados?idUsuario=1&fechaModificacion=")));
    EXPECT_TRUE(root.log.contains(QStringLiteral("idEstado")));
}

TEST_F(TransferChain, EveryReadableTransferAnswerTellsTheBoardWhatIsAssigned)
{
    run(known());
    EXPECT_EQ(root.board.downloads, 1);
    // The one stored transfer shows that the merge took place; the board's count alone would not.
    ASSERT_EQ(root.buffer().Traslados.data.size(), 1u) << "merged before the board is told";

    // An empty answer (nothing changed) is a download too: what the device holds is current.
    root.gdm.LoadTraslados();
    answer(QStringLiteral("/Mensajes"), "[]");
    answer(QStringLiteral("/Pacientes"), "[]");
    answer(QStringLiteral("/Traslados?"), "[]");
    EXPECT_EQ(root.board.downloads, 2);

    root.gdm.LoadTraslados();
    answer(QStringLiteral("/Mensajes"), "[]");
    answer(QStringLiteral("/Pacientes"), "[]");
    answer(QStringLiteral("/Traslados?"), "{}");
    EXPECT_EQ(root.board.downloads, 2) << "an unreadable answer tells nothing";
}

TEST_F(TransferChain, ATransferMissingItsIdBearerOrStateKeepsItsHeldCopyAndTheRestIsTaken)
{
    // Read with defaults, such a record would belong to no bearer or stand in no state. Failing
    // the whole answer for it held back every other change for as long as the service sent it.
    const QByteArray newOne = known(R"("idEstado":0)").replace("\"idTraslado\":10", "\"idTraslado\":12");
    // Two cases damage transfer 10, which the device holds, and two damage a record it does not
    // hold. The log line tells the two outcomes apart: the held copy stays, or the record is left
    // out.
    const struct {
        const char *name;
        QByteArray damaged;
        QString log;
    } cases[] = {
        {"no id", R"({"idUsuarioCamillero":1,"idEstado":6})", QStringLiteral("(id 0) lacks its id, bearer or state: left out")},
        {"held, no bearer", R"({"idTraslado":10,"idEstado":6})", QStringLiteral("(id 10) lacks its id, bearer or state: the copy held stays")},
        {"held, no state", R"({"idTraslado":10,"idUsuarioCamillero":1})", QStringLiteral("(id 10) lacks its id, bearer or state: the copy held stays")},
        {"unknown, no state", R"({"idTraslado":11,"idUsuarioCamillero":1})", QStringLiteral("(id 11) lacks its id, bearer or state: left out")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts transfer 10 back in state 4, so each case starts from that record alone.
        run(known());
        ASSERT_EQ(root.buffer().Traslados.data.size(), 1u);
        root.log.clear();
        // When the damaged record is number 10, no good copy of it is sent, and its held state 4
        // must survive. Otherwise a good number 10 in state 5 goes first and must be taken.
        // Transfer 12 comes after the damaged record in both, so reading must go on past it; its
        // state 0 is a value given, not a missing one.
        const bool held = c.damaged.contains("\"idTraslado\":10");
        run((held ? QByteArray() : known(R"("idEstado":5)") + ",") + c.damaged + "," + newOne);
        std::map<qint32, qint32> states;
        for (const auto &t : root.buffer().Traslados.data)
            states[t->idTraslado] = t->idEstado;
        EXPECT_EQ(states, (std::map<qint32, qint32>{{10, held ? 4 : 5}, {12, 0}}));
        EXPECT_TRUE(root.log.contains(c.log)) << root.log.lines().join('\n').toStdString();
    }
}

TEST_F(TransferChain, WhileWalkingATransferMissingItsBearerOrStateKeepsItsHeldCopy)
{
    run(known());
    // Read with defaults, the walked transfer would look reassigned or ended.
    root.gdm.LoadWhileWalking();
    // The load used while walking asks for messages and transfers and goes without the patients.
    answer(QStringLiteral("/Mensajes"), "[]");
    answer(QStringLiteral("/Traslados?"), R"([{"idTraslado":10,"idEstado":4},{"idTraslado":11,"idEstado":4}])");
    // Neither record in the answer names a bearer. Number 10 is replaced by its held copy and 11
    // has none, so the board gets one answer with one transfer.
    EXPECT_EQ(root.board.walkAnswers, QList<size_t>{1}) << "the walked transfer as held, the unknown one left out";
}

TEST_F(TransferChain, NobodyLoggedInReadsNothing)
{
    root.login.userId.reset();
    root.gdm.LoadTraslados();
    // Looks at the requests ever sent, not only at those still waiting.
    EXPECT_TRUE(root.http.requests().isEmpty());
}

TEST_F(TransferChain, MessagesMergeAndReachTheBoardWithTheCountBefore)
{
    root.gdm.LoadMensajes();
    // Messages 1 and 2 are for bearer 1, and 3 is for someone else. All three are merged and
    // reported, with 0 as the count before, but only message 1 ends up as unread.
    answer(QStringLiteral("/Mensajes?idUsuario=1&fechaModificacion=") + Epoch,
           R"([{"id":1,"idUsuarioDestino":1,"fechaHora":"2024-05-06T09:00:00"},)"
           R"({"id":2,"idUsuarioDestino":1,"fechaHora":"2024-05-04T10:00:00"},)"
           R"({"id":3,"idUsuarioDestino":2,"fechaHora":"2024-05-06T09:00:00"}])");
    EXPECT_EQ(root.calls, QStringList{QStringLiteral("onMensajesOk 3 0")});
    root.gdm.setMensajesRecibidos();
    EXPECT_EQ(root.gdm.mensajesRecibidos(), 1); // two days ago exactly is not unread
    root.gdm.markReadMensajes();
    // One write for the one unread message: neither the older message nor the other user's is
    // marked.
    EXPECT_EQ(root.pending().size(), 1u);
    EXPECT_EQ(root.pending().back()->call, QStringLiteral("/Mensajes"));
    EXPECT_EQ(root.pending().back()->method, QStringLiteral("PUT"));
    EXPECT_EQ(root.calls.back(), QStringLiteral("showMensajesRecibidos 0"));
    root.gdm.LoadMensajes();
    // The next read asks from the newest message held, 09:00 on 6 May, and no longer from the
    // epoch.
    EXPECT_EQ(pendingPaths(), QStringList{QStringLiteral("/Mensajes?idUsuario=1&fechaModificacion=2024-05-06T09:00:00.000")});
}

} // namespace

// A transfer answer that left the service before a local write of a transfer was queued holds
// what the write changed as it was before: it must not replace the device's transfers, whether
// the write still waits or was accepted in the meantime. The next cycle asks again.
TEST_F(TransferChain, AnAnswerThatBeganBeforeALocalTransferWriteIsDropped)
{
    // In the second case the queue is empty again when the answer arrives, so looking at the queue
    // at that moment is not enough: the chain must also notice that a write was queued after it
    // began.
    const struct {
        const char *when;
        bool accepted; // the write has left the queue when the answer arrives
    } cases[] = {{"the write still waits", false}, {"the write was accepted meanwhile", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        root.pending().clear();
        root.buffer().Traslados.data.clear();
        run(known());
        ASSERT_EQ(root.buffer().Traslados.data.size(), 1u);
        root.calls.clear();
        // Clears away the bearer's own read, so that the count of waiting requests further down
        // concerns the transfer chain alone.
        answer(QStringLiteral("/UsuariosCamilleros/simple/1"), R"({"idUsuario":1,"activo":true,"turnoActivo":true})");
        root.calls.clear();

        root.gdm.LoadTraslados();
        answer(QStringLiteral("/Mensajes"), "[]");
        // The bearer starts the transfer while the chain is out.
        auto held = root.buffer().Traslados.data.front();
        // `held` shares the record in the buffer. The change is therefore seen there at once, and
        // comparing pointers later shows whether the answer put another record in its place.
        held->idEstado = 5;
        root.gdm.updateTraslado(*held);
        if (c.accepted)
            root.pending().clear();
        answer(QStringLiteral("/Pacientes"), "[]");
        // Holds for a chain that stops before asking for the transfers and for one that asks and
        // then drops the answer.
        if (root.http.pendingCount() > 0)
            answer(QStringLiteral("/Traslados?"), "[" + known() + "]");
        EXPECT_EQ(root.buffer().Traslados.data.front().get(), held.get()) << "the device's record stays";
        EXPECT_EQ(held->idEstado, 5);
        EXPECT_TRUE(root.calls.isEmpty()) << "no rebuild from an answer dropped";
        EXPECT_EQ(root.http.pendingCount(), 0) << "the chain ends there";
        EXPECT_TRUE(root.log.contains(QStringLiteral("transfer answer dropped")));

        // Once nothing waits, the next cycle's chain is taken as usual.
        root.pending().clear();
        // The service's copy, still in state 4, is taken this time, as no write was queued during
        // this chain.
        run(known());
        EXPECT_EQ(root.calls, QStringList{QStringLiteral("populateGrid")});
        answer(QStringLiteral("/UsuariosCamilleros/simple/1"), R"({"idUsuario":1,"activo":true,"turnoActivo":true})");
    }
}

// A write waiting in the queue holds the transfer reads back only when what it changes is what
// they read: the bearer's transfers and their parts, and the bearer's own record. Read marks, new
// messages and the bearer's events are never read back; with hundreds of read marks draining
// after the chat opened, a transfer the console assigned waited for all of them.
TEST_F(TransferChain, OnlyAWriteOfWhatTheReadsBringHoldsThemBack)
{
    // Method and call are all that these writes carry, so the choice must rest on them. The paths
    // alone look alike: "/UsuariosCamillerosObservaciones" holds nothing back, while
    // "/UsuariosCamilleros/1" does.
    const struct {
        const char *method, *call;
        bool holdsBack;
    } cases[] = {
        {"PUT", "/Mensajes", false},
        {"POST", "/Mensajes", false},
        {"POST", "/UsuariosCamillerosObservaciones", false},
        {"PUT", "/Traslados/10", true},
        {"PUT", "/Traslados/UpdateDestino/10", true},
        {"POST", "/TrasladosObservaciones", true},
        {"POST", "/TrasladosPausados", true},
        {"PUT", "/UsuariosCamilleros/1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.call);
        const auto waiting = [&c] {
            auto write = std::make_shared<server::UpdateComponent>();
            write->method = QLatin1String(c.method);
            write->call = QLatin1String(c.call);
            return write;
        };
        // Looks for the text anywhere in a waiting path and wants exactly one match, so a read
        // sent twice fails as well.
        const auto asks = [this](const char *path) { return pendingPaths().filter(QLatin1String(path)).size() == 1; };

        // Waiting before the cycle.
        root.pending() = {waiting()};
        root.gdm.LoadTraslados();
        EXPECT_EQ(asks("/Pacientes"), !c.holdsBack);
        // Messages are read whatever waits in the queue; only the patients and transfers are held
        // back.
        answer(QStringLiteral("/Mensajes"), "[]");
        if (!c.holdsBack) {
            answer(QStringLiteral("/Pacientes"), "[]");
            answer(QStringLiteral("/Traslados?"), "[]");
        }
        root.gdm.LoadWhileWalking();
        EXPECT_EQ(asks("/Traslados?"), !c.holdsBack) << "the walk's light load";
        answer(QStringLiteral("/Mensajes"), "[]");
        if (!c.holdsBack)
            answer(QStringLiteral("/Traslados?"), "[]");

        // Queued while the chain is out: its answers are taken unless the write holds them back.
        root.pending().clear();
        root.gdm.LoadTraslados();
        answer(QStringLiteral("/Mensajes"), "[]");
        // The patients were asked for while the queue was empty, so the queue has to be looked at
        // again before the transfers are asked for.
        root.pending() = {waiting()};
        answer(QStringLiteral("/Pacientes"), "[]");
        EXPECT_EQ(asks("/Traslados?"), !c.holdsBack);
        if (!c.holdsBack)
            answer(QStringLiteral("/Traslados?"), "[]");
        // The device holds no transfer here, so an empty transfer answer leads to no further read,
        // and both kinds of case end with nothing waiting.
        EXPECT_EQ(root.http.pendingCount(), 0);
    }
}

// Opening the chat on many unread messages queues their read marks oldest first, as one change:
// the screens hear of it once, not once per message.
TEST_F(TransferChain, ReadMarksAreQueuedOldestFirstAsOneChange)
{
    root.gdm.LoadMensajes();
    QByteArray batch = "[";
    // Odd ids fall in hour 07 and even ones in 08, and the minutes go down as ids go up: id 1 is
    // at 07:59, id 2 at 08:59, id 300 at 08:09. Neither the order of arrival nor its reverse is
    // the order of time, so only real sorting passes.
    for (int id = 1; id <= 300; ++id)
        batch += QStringLiteral(R"(%1{"id":%2,"idUsuarioDestino":1,"fechaHora":"2024-05-06T0%3:%4:00"})")
                     .arg(id == 1 ? "" : ",")
                     .arg(id)
                     .arg(8 - id % 2)
                     .arg(59 - id / 6, 2, 10, QChar(u'0'))
                     .toUtf8();
    answer(QStringLiteral("/Mensajes?"), batch + "]");
    std::vector<int> heard;
    QObject::connect(&root.sm.state(), &server::ExecutionQueueState::pendingChanged, [&heard](int n) { heard.push_back(n); });
    root.gdm.markReadMensajes();
    // A single report with the full count; queuing the marks one by one would have given 300
    // reports.
    EXPECT_EQ(heard, std::vector<int>{300});
    ASSERT_EQ(root.pending().size(), 300u);
    records::DateTime last;
    for (const auto &write : root.pending()) {
        const auto mark = json::read<Mensaje>(write->payload.toUtf8());
        ASSERT_TRUE(mark && mark->leido);
        EXPECT_EQ(write->method + ' ' + write->call, QStringLiteral("PUT /Mensajes"));
        // Equal times are allowed, since messages share minutes: ids 6, 8 and 10 are all at 08:58.
        EXPECT_LE(last, mark->fechaHora) << "oldest first";
        last = mark->fechaHora;
    }
    EXPECT_EQ(root.gdm.mensajesRecibidos(), 0);
}
