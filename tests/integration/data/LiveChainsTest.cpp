// The load chains against the reference service on loopback, through the real HTTP client; what
// the service received is read back from its request log.

#include "LivePlatform.h"
#include "ServiceHarness.h"

#include "platform/QtHttpClient.h"
#include "platform/QtScheduler.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace datatest;
using nlohmann::json;

namespace {

// Start stamp in the exact text the chains put in a request, milliseconds included; the tests
// compare whole paths, so another spelling of the same moment would fail them.
const QString Epoch = QStringLiteral("2020-01-01T00:00:00.000");

// Keeps every line, and lets a test act at the moment a line is written.
struct HookLog final : platform::Log {
    void line(const QString &text) override
    {
        // Stored before the hook runs, so a hook that looks into the capture already finds this
        // line.
        capture.line(text);
        // Calling an empty std::function throws, so a test that sets no hook must be skipped here.
        if (onLine)
            onLine(text);
    }
    platform::CaptureLog capture;
    std::function<void(const QString &)> onLine;
};

// The real client; one chosen answer can have its body replaced on the way in.
struct TamperingHttp final : platform::HttpClient {
    void send(const platform::HttpRequest &request, Done done) override
    {
        // The empty check is needed because contains() is true for an empty string; without it the
        // tampering would apply to requests of tests that never asked for it.
        if (tamperPath.isEmpty() || !request.url.contains(tamperPath))
            return real.send(request, std::move(done));
        // Cleared before the request leaves, so one setting of tamperPath changes one answer and
        // later reads of the same path get the real one.
        tamperPath.clear();
        // The replacement body is copied into the callback, so the test may change tamperBody
        // while the request is in flight. Status and the other response fields stay as the service
        // sent them.
        real.send(request, [done = std::move(done), body = tamperBody](platform::HttpResponse response) {
            response.body = body;
            done(response);
        });
    }
    platform::QtHttpClient real;
    QString tamperPath;
    QByteArray tamperBody;
};

using LiveRoot = DataRoot<LivePlatform<HookLog, TamperingHttp>>;

struct LiveChains : ::testing::Test {
    // The constructor body runs once all members exist, so newRoot() can already use the service's
    // port and the data directory declared further down.
    LiveChains() { newRoot(); }

    // Acts as a restart of the application: the new root starts with empty calls, log and hook,
    // but reads what the earlier one stored in the same dataDir.
    void newRoot()
    {
        // make_unique would build the new root before the assignment destroyed the old one; the
        // reset keeps two roots from working on one directory at the same time.
        root.reset();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
        root = std::make_unique<LiveRoot>(base, base, dataDir.path());
    }
    // The board calls of the load chains; the chat's are another matter.
    QStringList boardCalls() const
    {
        QStringList calls = root->calls;
        calls.removeIf([](const QString &c) { return c.startsWith(QStringLiteral("onMensajesOk")); });
        return calls;
    }
    // qWaitFor runs the event loop while it waits, which is what lets answers and timers reach the
    // code under test. After 15 seconds it gives up and returns false.
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 15'000); }
    // What the service has received since the last clear, without the console's own requests.
    QStringList received()
    {
        QStringList paths;
        for (const auto &r : service.get("/admin/requests"))
            paths << QString::fromStdString(r["path"].get<std::string>());
        return paths;
    }
    // The message read runs beside the transfer chain, so its place among them is not fixed.
    QStringList receivedBesideMessages(int *messages = nullptr)
    {
        QStringList paths = received();
        // removeIf returns how many entries it took out, which is the number of message reads the
        // caller may ask for.
        const auto removed = paths.removeIf([](const QString &p) { return p.startsWith(QStringLiteral("/Mensajes?")); });
        if (messages)
            *messages = int(removed);
        return paths;
    }
    void clearReceived() { service.client().Delete("/admin/requests"); }
    bool logged(const QString &part) const { return root->log.capture.contains(part); }
    // The read of this path has been answered and its handler has run.
    bool answered(const QString &pathStart) const
    {
        // The path is joined straight to the port, so it must begin with a slash; anything after
        // pathStart is left open, and "/Mensajes?" matches whatever the query holds.
        return logged(QStringLiteral("OK: http://127.0.0.1:%1").arg(service.port()) + pathStart);
    }
    int countLogged(const QString &part) const { return root->log.capture.count(part); }
    // For chains expected to end by running the action. A failed ASSERT leaves only this function,
    // so the calling test goes on with the failure recorded.
    void fullChain()
    {
        int actions = 0;
        root->gdm.LoadReadData([&] { ++actions; });
        ASSERT_TRUE(waitFor([&] { return actions == 1; }));
    }
    // A synchronised device with bearer 1 logged in and nothing received by the service yet.
    void loggedIn()
    {
        // The catalogue must be loaded first: its requests, stamps and board calls would otherwise
        // mix with those of the transfer chain the test is about.
        fullChain();
        root->login.userId = 1;
        clearReceived();
        root->calls.clear();
    }
    // The ten catalogue reads in the order the chain sends them; tests compare the whole list, so
    // order matters here. Stamps are read at the moment of the call, so a test must take its
    // expectation before it starts the chain that may move them.
    QStringList catalogue(bool withStamps)
    {
        const auto &sm = root->sm;
        // Takes a getter of SessionManagement as a member pointer, so that one flag switches each
        // stamped path between its stored stamp and Epoch. /TrasladosTipos carries no stamp and is
        // the same in both cases.
        const auto stamp = [&](QString (server::SessionManagement::*of)() const) {
            return withStamps ? (sm.*of)() : Epoch;
        };
        using SM = server::SessionManagement;
        return {
            QStringLiteral("/AccesoriosCuidados?fechaModificacion=") + stamp(&SM::lastUpdateAccesoriosCuidados),
            QStringLiteral("/MediosTransportes?fechaModificacion=") + stamp(&SM::lastUpdateMediosTransportes),
            QStringLiteral("/Sitios?fechaModificacion=") + stamp(&SM::lastUpdateSitios),
            QStringLiteral("/Motivos?fechaModificacion=") + stamp(&SM::lastUpdateMotivos),
            QStringLiteral("/TiposAccesoriosCuidados?fechaModificacion=") + stamp(&SM::lastUpdateTiposAccesoriosCuidados),
            QStringLiteral("/TiposSitios?fechaModificacion=") + stamp(&SM::lastUpdateTiposSitios),
            QStringLiteral("/TiposUsuariosCamilleros?fechaModificacion=") + stamp(&SM::lastUpdateTiposUsuariosCamilleros),
            QStringLiteral("/TrasladosEstados?fechaModificacion=") + stamp(&SM::lastUpdateTrasladosEstados),
            QStringLiteral("/TrasladosTipos"),
            QStringLiteral("/UsuariosCamilleros?fechaModificacion=") + stamp(&SM::lastUpdateUsuariosCamilleros),
        };
    }
    bool sincronizado()
    {
        // Loads the record afresh through the storage, so the answer is what was saved and would
        // survive a restart, not a value held in memory.
        store::REGISTRO registro(&root->storage);
        registro.Load();
        return registro.data.Sincronizado;
    }

    // The chains as the bare contract has them; the device token's part is the login's.
    testsupport::ServiceHarness service{true};
    // Declared before root and therefore destroyed after it, so the directory still exists while
    // the root shuts down.
    QTemporaryDir dataDir;
    std::unique_ptr<LiveRoot> root;
};

TEST_F(LiveChains, FirstStartAsksForEverythingAndASecondStartOnlyForNews)
{
    EXPECT_FALSE(sincronizado());
    fullChain();
    EXPECT_EQ(received(), catalogue(false));
    EXPECT_TRUE(sincronizado());
    EXPECT_FALSE(root->gdm.pnlLoadingShown());
    EXPECT_FALSE(root->buffer().Sitios.data.empty());

    // Same data directory, new root: the stamps the second start sends can only come from what the
    // first one saved.
    newRoot();
    clearReceived();
    // Taken before the second chain runs, while the stamps are still those it will send.
    const QStringList expected = catalogue(true);
    // Keeps the comparison below meaningful: if a stamp were still Epoch, the second start would
    // ask for everything again and still match. /TrasladosTipos passes because it has no stamp.
    for (const QString &path : expected)
        EXPECT_FALSE(path.endsWith(Epoch)) << path.toStdString();
    fullChain();
    EXPECT_EQ(received(), expected);
}

TEST_F(LiveChains, AFailureAtStepFiveEndsByWhetherTheDeviceWasEverSynchronised)
{
    // The fault is armed as step four's answer is logged, so it meets exactly step five.
    root->log.onLine = [&](const QString &line) {
        // The hook runs inside the logging call and the Post blocks until the service has
        // answered, so the fault is in place before step five is sent. With count 1 it is used up
        // by that one request.
        if (line.startsWith(QStringLiteral("OK: ")) && line.contains(QStringLiteral("/Motivos?")))
            service.client().Post("/admin/faults", R"({"status":500,"count":1})", "application/json");
    };
    int actions = 0;
    // First round: a device whose chain has never completed. Second round: the same device after
    // one complete chain.
    for (bool synchronisedBefore : {false, true}) {
        if (synchronisedBefore) {
            // The hook must be off during this full chain, or step five would fail here too and
            // the device would never become synchronised.
            root->log.onLine = nullptr;
            fullChain();
            root->log.onLine = [&](const QString &line) {
                if (line.startsWith(QStringLiteral("OK: ")) && line.contains(QStringLiteral("/Motivos?")))
                    service.client().Post("/admin/faults", R"({"status":500,"count":1})", "application/json");
            };
        }
        clearReceived();
        // The first round left showDialogErrorConexion in the list; the wait below would end on it
        // at once.
        root->calls.clear();
        actions = 0;
        root->gdm.LoadReadData([&] { ++actions; });
        // Either ending stops the wait: the action runs on a device synchronised before, the error
        // dialog shows on one that was not.
        ASSERT_TRUE(waitFor([&] { return actions || !root->calls.isEmpty(); }));
        // Five requests and no sixth: the chain stops at the failed step instead of going on with
        // the remaining five reads.
        EXPECT_EQ(received().size(), 5);
        // value(4) gives an empty string when the list is too short, so a shorter chain fails the
        // check instead of reading past the end.
        EXPECT_TRUE(received().value(4).startsWith(QStringLiteral("/TiposAccesoriosCuidados?")));
        EXPECT_FALSE(root->gdm.pnlLoadingShown());
        EXPECT_EQ(actions, synchronisedBefore ? 1 : 0);
        EXPECT_EQ(root->calls,
                  synchronisedBefore ? QStringList() : QStringList{QStringLiteral("showDialogErrorConexion")});
        // A failed chain neither marks a new device as synchronised nor takes the mark from one
        // that has it.
        EXPECT_EQ(sincronizado(), synchronisedBefore);
    }
}

TEST_F(LiveChains, AMalformedAnswerFailsTheStepAndKeepsTheCache)
{
    root->http.tamperPath = QStringLiteral("/Sitios?");
    // The first entry is readable and the second has a null id, which shows that one bad entry
    // rejects the whole answer: not even site 1 may reach the buffer.
    root->http.tamperBody = R"([{"idSitio":1,"nombre":"A"},{"idSitio":null}])";
    int actions = 0;
    root->gdm.LoadReadData([&] { ++actions; });
    ASSERT_TRUE(waitFor([&] { return !root->calls.isEmpty(); }));
    EXPECT_EQ(root->calls, QStringList{QStringLiteral("showDialogErrorConexion")});
    EXPECT_EQ(actions, 0);
    // /AccesoriosCuidados, /MediosTransportes and the altered /Sitios; the fourth read is not
    // sent.
    EXPECT_EQ(received().size(), 3);
    EXPECT_TRUE(root->buffer().Sitios.data.empty());
    // Nothing is written either, so a restart cannot pick up half an answer.
    EXPECT_FALSE(QFile::exists(root->storage.path(QStringLiteral("/sitios.dat"))));
    EXPECT_TRUE(logged(QStringLiteral("unreadable answer from /Sitios?fechaModificacion=") + Epoch));
    EXPECT_TRUE(logged(QStringLiteral("idSitio")));
}

TEST_F(LiveChains, TransfersAreReadOnlyWhenNoWriteIsPending)
{
    loggedIn();
    UsuarioCamillero usuario;
    usuario.idUsuario = 1;
    usuario.activo = true;
    usuario.turnoActivo = true;
    root->gdm.updateUsuarioCamillero(usuario); // pending: the queue is not running yet
    root->gdm.LoadTraslados();
    ASSERT_TRUE(waitFor([&] { return answered(QStringLiteral("/Mensajes?")); }));
    // With the write still queued the message read is the only request: neither patients nor
    // transfers are asked for.
    EXPECT_EQ(received(), QStringList{QStringLiteral("/Mensajes?idUsuario=1&fechaModificacion=") + Epoch});

    root->sm.StartExecutionQueue();
    ASSERT_TRUE(waitFor([&] { return root->pending().empty(); }));
    // Removes the queued write and the first message read, so the list below holds the second load
    // only.
    clearReceived();
    root->gdm.LoadTraslados();
    // One populateGrid comes from the transfer chain, the other with the user-status read: the
    // tests that set a transfer in progress see a single call and no /simple/ request.
    ASSERT_TRUE(waitFor([&] { return boardCalls().size() == 2; }));
    EXPECT_EQ(boardCalls(), (QStringList{QStringLiteral("populateGrid"), QStringLiteral("populateGrid")}));
    EXPECT_FALSE(root->buffer().Traslados.data.empty());
    // The observations ask from the merged transfers' stamp when no destinations came, and from
    // Epoch when some did. Which case applies depends on the service's data, so it is taken from
    // the buffer.
    const QString observationsStamp =
        root->buffer().TrasladosDestinos.data.empty() ? root->sm.lastUpdateTraslados() : Epoch;
    int messages = 0;
    const QStringList requested = receivedBesideMessages(&messages);
    EXPECT_EQ(messages, 1);
    // The order is part of the check. One arg() call fills both %1 places of a path; the
    // two-argument form gives the observations two different stamps.
    EXPECT_EQ(requested, (QStringList{
                             QStringLiteral("/Pacientes?idUsuario=1&fechaModificacionTraslado=%1&fechaModificacion=%1").arg(Epoch),
                             QStringLiteral("/Traslados?idUsuario=1&fechaModificacion=%1").arg(Epoch),
                             QStringLiteral("/TrasladosAccesoriosCuidados?idUsuario=1&fechaModificacionTraslado=%1&fechaModificacion=%1").arg(Epoch),
                             QStringLiteral("/TrasladosDestinos?idUsuario=1&fechaModificacion=%1").arg(Epoch),
                             QStringLiteral("/TrasladosObservaciones?idUsuario=1&fechaModificacionTraslado=%1&fechaModificacion=%2")
                                 .arg(observationsStamp, Epoch),
                             QStringLiteral("/UsuariosCamilleros/simple/1"),
                         }));
    EXPECT_FALSE(root->gdm.forceRefresh());

    // Nothing changed since: the empty transfer answer ends the chain without a rebuild.
    root->calls.clear();
    // The first load already logged an OK line for /Traslados; left in place, it would satisfy the
    // wait below before the new answer arrived.
    root->log.capture.clear();
    root->gdm.LoadTraslados();
    ASSERT_TRUE(waitFor([&] { return answered(QStringLiteral("/Traslados?idUsuario=1")); }));
    EXPECT_EQ(countLogged(QStringLiteral("Calling: ")), 3); // messages, patients, transfers
    EXPECT_TRUE(boardCalls().isEmpty());
    EXPECT_FALSE(root->gdm.forceRefresh());
}

TEST_F(LiveChains, AnUnknownOriginRefreshesTheCatalogueThenRebuildsOnce)
{
    loggedIn();
    root->board.enCurso = std::make_shared<Traslado>(); // a transfer in progress: no user-status read
    // Created after loggedIn() has loaded the catalogue, so the device holds no site 500 when the
    // transfer that starts there arrives.
    service.send("POST", "/admin/catalogo/Sitios", R"({"idSitio":500,"codigo":"S500","nombre":"SALA NUEVA","idTIpoSitio":1})");
    service.send("POST", "/admin/traslados", R"({"idUsuarioCamillero":1,"idSitioOrigen":500,"idEstado":0})");
    clearReceived();
    root->gdm.LoadTraslados();
    ASSERT_TRUE(waitFor([&] { return !boardCalls().isEmpty(); }));
    EXPECT_EQ(boardCalls(), QStringList{QStringLiteral("populateGrid")});
    EXPECT_NE(root->gdm.getSitiosByID(500), nullptr);
    EXPECT_FALSE(root->gdm.forceRefresh());
    const QStringList requested = receivedBesideMessages();
    // Five transfer reads (index 0 to 4) plus ten catalogue reads (5 to 14). It must be an ASSERT
    // because the lines below index up to 14.
    ASSERT_EQ(requested.size(), 15) << requested.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(requested[4].startsWith(QStringLiteral("/TrasladosObservaciones?")));
    EXPECT_TRUE(requested[5].startsWith(QStringLiteral("/AccesoriosCuidados?")));
    EXPECT_TRUE(requested[14].startsWith(QStringLiteral("/UsuariosCamilleros?")));
    EXPECT_FALSE(requested.join(' ').contains(QStringLiteral("/simple/")));
}

TEST_F(LiveChains, WithNoDestinationNewsTheObservationsAskAgainstTheMergedTransfers)
{
    loggedIn();
    root->board.enCurso = std::make_shared<Traslado>();
    root->gdm.LoadTraslados();
    ASSERT_TRUE(waitFor([&] { return !boardCalls().isEmpty(); }));
    // Drops the first load's populateGrid, so the next wait ends on the second load.
    root->calls.clear();
    // A transfer without a destination: the transfers' stamp moves on while the destinations have
    // nothing new to report.
    service.send("POST", "/admin/traslados", R"({"idUsuarioCamillero":1,"idSitioOrigen":1,"idEstado":0})");
    clearReceived();
    root->gdm.LoadTraslados();
    ASSERT_TRUE(waitFor([&] { return !boardCalls().isEmpty(); }));
    const QString started = root->gdm.ultimaFechaTraslados();
    const QString merged = root->sm.lastUpdateTraslados();
    // If both stamps were equal, the two path checks below could not tell which of them a request
    // had used.
    EXPECT_NE(started, merged);
    const QStringList requested = receivedBesideMessages();
    ASSERT_EQ(requested.size(), 5) << requested.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(requested[3], QStringLiteral("/TrasladosDestinos?idUsuario=1&fechaModificacion=") + started);
    // The trailing ampersand ends the comparison exactly after the stamp, so a longer value that
    // merely begins with it does not pass.
    EXPECT_TRUE(requested[4].startsWith(QStringLiteral("/TrasladosObservaciones?idUsuario=1&fechaModificacionTraslado=") + merged + '&'))
        << requested[4].toStdString();
}

TEST_F(LiveChains, ABearerWithoutShiftOrActivityIsLoggedOut)
{
    loggedIn();
    ASSERT_EQ(service.send("PUT", "/admin/usuarios/1", R"({"activo":false,"turnoActivo":false})"), 200);
    root->gdm.LoadTraslados();
    // Waits for the last of the expected calls, so the full order can be compared afterwards.
    ASSERT_TRUE(waitFor([&] { return boardCalls().contains(QStringLiteral("ShowDesconectado")); }));
    // The grid is filled from the transfers first; the logout comes after it and takes the place
    // of the second populateGrid seen for an active bearer.
    EXPECT_EQ(boardCalls(), (QStringList{QStringLiteral("populateGrid"), QStringLiteral("logout"),
                                        QStringLiteral("ShowDesconectado")}));
}

} // namespace
