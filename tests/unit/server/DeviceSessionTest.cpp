// The device's session with a service of device tokens: what each answer of the session route
// means, the token sealed on the phone, its renewal for its own bearer only, its end once the
// writes made with it are sent, and what a refusal of it tells the screens.
#include "QueueRig.h"
#include "server/DeviceSession.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace server;
using namespace server::testing;
using namespace std::chrono_literals;
using Answer = DeviceSession::Answer;

namespace {

const QByteArray tokenAnswer = R"({"token":"t0k3n-de-ana","idUsuario":7,"expira":"2024-05-06T22:00:00"})";

struct Session : Queue {
    std::unique_ptr<DeviceSession> device = std::make_unique<DeviceSession>(services, storage, session->state(), base);
    std::optional<DeviceSession::Result> result;
    DeviceSession::Done keep()
    {
        return [this](const DeviceSession::Result &r) { result = r; };
    }
    void logIn(const QByteArray &answer = tokenAnswer)
    {
        device->logIn(QStringLiteral("ana"), QStringLiteral("secreto"), keep());
        http.replyStatus(200, answer);
    }
    int requestsTo(const QString &method, const QString &call) const
    {
        int n = 0;
        for (const auto &r : http.requests())
            n += r.method == method && r.url == base + call;
        return n;
    }
};

TEST(DeviceSession, EachAnswerOfTheSessionRouteMeansOneThing)
{
    struct Case {
        const char *name;
        int status; // 0: no answer at all
        QByteArray body;
        Answer answer;
        QByteArray authorization; // held afterwards
        QString message;
    };
    const Case cases[] = {
        {"a token", 200, tokenAnswer, Answer::Token, "Bearer t0k3n-de-ana", {}},
        {"wrong password", 401, R"({"error":"El usuario, contraseña o rol del usuario son incorrectos."})", Answer::Refused, {},
         QStringLiteral("El usuario, contraseña o rol del usuario son incorrectos.")},
        {"paused", 429, R"({"error":"Demasiados intentos fallidos. Espere 30 s e intente de nuevo."})", Answer::Throttled, {},
         QStringLiteral("Demasiados intentos fallidos. Espere 30 s e intente de nuevo.")},
        {"the bare contract", 404, "no such path", Answer::ContractOnly, {}, {}},
        {"a failing service", 503, {}, Answer::NoAnswer, {}, {}},
        {"no answer", 0, {}, Answer::NoAnswer, {}, {}},
        {"not the token's JSON", 200, "<html>portal</html>", Answer::NoAnswer, {}, {}},
        {"an empty token", 200, R"({"token":"","idUsuario":7})", Answer::NoAnswer, {}, {}},
        {"a token without its bearer", 200, R"({"token":"x"})", Answer::NoAnswer, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.device->logIn(QStringLiteral("ana"), QStringLiteral("secreto"), s.keep());
        ASSERT_EQ(s.http.pendingCount(), 1);
        const auto &sent = s.http.pending();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.url, base + "/Dispositivos/Sesion");
        EXPECT_EQ(sent.body, R"({"password":"secreto","usuario":"ana"})");
        EXPECT_TRUE(sent.authorization.isEmpty());
        EXPECT_TRUE(s.device->busy());
        c.status ? s.http.replyStatus(c.status, c.body) : s.http.fail();
        ASSERT_TRUE(s.result);
        EXPECT_EQ(s.result->answer, c.answer);
        EXPECT_EQ(s.result->message, c.message);
        EXPECT_EQ(s.device->authorization(), c.authorization);
        EXPECT_FALSE(s.device->busy());
        EXPECT_FALSE(s.log.contains("t0k3n")) << "the token is never logged";
    }
}

TEST(DeviceSession, TheTokenIsKeptSealedAndOutlivesARestart)
{
    Session s;
    s.logIn();
    EXPECT_EQ(s.device->bearer(), 7);
    EXPECT_FALSE(s.bytes(QLatin1String(DeviceSession::fileName)).isEmpty());
    EXPECT_FALSE(s.bytes(QLatin1String(DeviceSession::fileName)).contains("t0k3n"));
    s.device.reset();
    DeviceSession again(s.services, s.storage, s.session->state(), base);
    EXPECT_EQ(again.authorization(), "Bearer t0k3n-de-ana");
    EXPECT_EQ(again.bearer(), 7);

    // A file that does not open under this phone's key holds no token, and is kept aside.
    s.write(QLatin1String(DeviceSession::fileName), "damaged");
    DeviceSession damaged(s.services, s.storage, s.session->state(), base);
    EXPECT_TRUE(damaged.authorization().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(s.path(QStringLiteral("/sesion.dat.corrupt"))));
}

TEST(DeviceSession, ARenewalSendsTheTokenHeldOnlyForItsOwnBearer)
{
    Session s;
    s.logIn();
    s.device->renew(8, s.keep());
    EXPECT_TRUE(s.http.pending().authorization.isEmpty()) << "another bearer's token is never offered";
    s.http.replyStatus(401, R"({"error":"La sesión de este dispositivo terminó: ingrese de nuevo."})");
    EXPECT_EQ(s.result->answer, Answer::Refused);
    EXPECT_EQ(s.device->authorization(), "Bearer t0k3n-de-ana");

    s.device->renew(7, s.keep());
    EXPECT_EQ(s.http.pending().authorization, "Bearer t0k3n-de-ana");
    EXPECT_EQ(s.http.pending().body, "{}");
    s.http.replyStatus(200, R"({"token":"otro","idUsuario":7})");
    EXPECT_EQ(s.result->answer, Answer::Token);
    EXPECT_EQ(s.device->authorization(), "Bearer otro");
}

TEST(DeviceSession, LogoutEndsTheTokenOnceTheWritesMadeWithItAreSent)
{
    Session s;
    s.logIn();
    s.session->StartExecutionQueue();
    s.add(QStringLiteral("/UsuariosCamillerosObservaciones"), QStringLiteral(R"({"evento":"LOGOUT"})"), QStringLiteral("POST"));
    s.device->end();
    s.scheduler.advance(10s);
    EXPECT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 0) << "the LOGOUT event still needs the token";
    ASSERT_EQ(s.http.pending().authorization, "Bearer t0k3n-de-ana");
    s.http.replyStatus(200, "{}");
    s.scheduler.advance(4s);
    EXPECT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 0) << "the queue's file may still hold the write";
    s.scheduler.advance(1s);
    ASSERT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 1);
    EXPECT_EQ(s.http.pending().authorization, "Bearer t0k3n-de-ana");

    // Not answered: asked again later; then ended, the token is gone from the phone.
    s.http.fail();
    EXPECT_EQ(s.device->authorization(), "Bearer t0k3n-de-ana");
    s.scheduler.advance(35s);
    ASSERT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 2);
    s.http.replyStatus(200, "{}");
    EXPECT_TRUE(s.device->authorization().isEmpty());
    DeviceSession again(s.services, s.storage, s.session->state(), base);
    EXPECT_TRUE(again.authorization().isEmpty());
}

// Held for a login, the queue goes on with the next one: a write of the bearer's own goes with their
// new token; one of a bearer who logged in before goes with theirs, which the service refused, and
// is set aside so the bearer at the phone now is not held up behind it.
TEST(DeviceSession, ANewLoginLetsTheHeldQueueGo)
{
    for (const bool sameBearer : {true, false}) {
        SCOPED_TRACE(sameBearer ? "the same bearer" : "another bearer");
        Session s;
        s.logIn();
        s.session->StartExecutionQueue();
        s.add(QStringLiteral("/UsuariosCamilleros/7"), QStringLiteral(R"({"idUsuario":7,"activo":false})"));
        s.http.replyStatus(401, "{}");
        ASSERT_TRUE(s.session->state().held());
        s.device->end();

        s.device->logIn(QStringLiteral("bea"), QStringLiteral("clave"), s.keep());
        s.http.replyStatus(200, sameBearer ? R"({"token":"de-nuevo","idUsuario":7})" : R"({"token":"de-bea","idUsuario":8})");
        EXPECT_FALSE(s.session->state().held());
        ASSERT_EQ(s.http.pendingCount(), 1);
        EXPECT_EQ(s.http.pending().method, "PUT");
        EXPECT_EQ(s.http.pending().authorization, sameBearer ? "Bearer de-nuevo" : "Bearer t0k3n-de-ana");
        s.http.replyStatus(sameBearer ? 200 : 401, "{}");
        EXPECT_EQ(s.session->state().pending(), 0);
        EXPECT_EQ(s.session->state().refused(), sameBearer ? 0 : 1);
        EXPECT_FALSE(s.session->state().held());

        // The token left to end goes once nothing queued needs it.
        s.scheduler.advance(5s);
        ASSERT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 1);
        EXPECT_EQ(s.http.pending().authorization, "Bearer t0k3n-de-ana");
        s.http.replyStatus(sameBearer ? 200 : 401, "{}");
        EXPECT_EQ(s.device->authorization(), sameBearer ? "Bearer de-nuevo" : "Bearer de-bea");
    }
}

// The remembered bearer's return trades the token while a write is on its way with the old one:
// the service's 401 for the old token is no reason to ask for a login again.
TEST(DeviceSession, AWriteRefusedToATokenTradedMeanwhileGoesAgainWithTheNewOne)
{
    Session s;
    s.logIn();
    s.session->StartExecutionQueue();
    s.add(QStringLiteral("/UsuariosCamilleros/7"), QStringLiteral(R"({"idUsuario":7,"activo":true})"));
    s.device->renew(7, s.keep());
    ASSERT_EQ(s.http.pendingCount(), 2);
    s.http.reply(1, platform::FakeHttpClient::response(200, R"({"token":"renovado","idUsuario":7})", {}));
    s.http.replyStatus(401, "{}");
    EXPECT_FALSE(s.session->state().held());
    ASSERT_EQ(s.http.pendingCount(), 1);
    EXPECT_EQ(s.http.pending().authorization, "Bearer renovado");
    s.http.replyStatus(200, "{}");
    EXPECT_EQ(s.session->state().pending(), 0);
}

TEST(DeviceSession, AReadRefusedToTheHeldTokenEndsTheSessionOnce)
{
    Session s;
    s.logIn();
    QSignalSpy ended(s.device.get(), &DeviceSession::ended);
    const auto refused = platform::FakeHttpClient::response(401, "{}", {});
    s.device->noteAnswer("Bearer otro-anterior", refused);
    s.device->noteAnswer("Bearer t0k3n-de-ana", platform::FakeHttpClient::response(200, "[]", {}));
    s.scheduler.runPending();
    EXPECT_EQ(ended.count(), 0) << "a refusal of a token no longer held says nothing of this one";
    s.device->noteAnswer("Bearer t0k3n-de-ana", refused);
    s.device->noteAnswer("Bearer t0k3n-de-ana", refused);
    EXPECT_EQ(ended.count(), 0) << "told on the next turn";
    s.scheduler.runPending();
    EXPECT_EQ(ended.count(), 1);
}

} // namespace

namespace {

// A phone shared by two bearers: ana (7) logs out while the Wi-Fi is down, her writes still queued,
// and then someone logs in on it. The service's side is played by the rules it keeps: a write names
// its bearer, a token speaks for one bearer only (403 for another's write), and a token that ended
// or expired opens nothing (401).
struct SharedPhone : Session {
    std::map<QString, qint32> tokens; // live tokens and the bearer each speaks for
    QStringList sent;                 // "METHOD call token" of every write and session end answered
    void issue(const QString &usuario, const QString &token, qint32 idUsuario)
    {
        tokens[token] = idUsuario;
        device->logIn(usuario, QStringLiteral("clave"), keep());
        ASSERT_EQ(http.pending().method, "POST");
        http.replyStatus(200, QStringLiteral(R"({"token":"%1","idUsuario":%2})").arg(token).arg(idUsuario).toUtf8());
    }
    void write(qint32 idUsuario, const QString &what)
    {
        add(QStringLiteral("/UsuariosCamilleros/%1").arg(idUsuario),
            QStringLiteral(R"({"idUsuario":%1,"observacion":"%2"})").arg(idUsuario).arg(what));
    }
    // The phone starts again on the same files.
    void restart()
    {
        while (http.pendingCount() > 0)
            http.fail(); // the answers a killed phone never heard
        device.reset();
        session.reset();
        session = fresh();
        device = std::make_unique<DeviceSession>(services, storage, session->state(), base);
        session->StartExecutionQueue();
    }
    void answer()
    {
        const platform::HttpRequest r = http.pending();
        const QString token = QString::fromLatin1(r.authorization.mid(7));
        const auto bearer = tokens.find(token);
        sent << QStringLiteral("%1 %2 %3").arg(r.method, r.url.mid(base.size()), token.isEmpty() ? QStringLiteral("-") : token);
        if (bearer == tokens.end())
            return http.replyStatus(401, R"({"error":"token"})");
        if (r.method == "DELETE") {
            tokens.erase(bearer);
            return http.replyStatus(200, "{}");
        }
        const bool own = r.body.contains(QStringLiteral(R"("idUsuario":%1,)").arg(bearer->second).toUtf8());
        http.replyStatus(own ? 200 : 403, own ? QByteArray("{}") : QByteArray(R"({"error":"otro camillero"})"));
    }
    // The Wi-Fi is back: the phone runs on for a while, the service answering as it would.
    void online()
    {
        for (int i = 0; i < 100; ++i) {
            while (http.pendingCount() > 0)
                answer();
            scheduler.advance(200ms);
        }
    }
};

TEST(DeviceSession, EachQueuedWriteGoesWithTheTokenOfTheBearerLoggedInWhenItWasQueued)
{
    enum class Next { Bea, BeaAfterRestart, BeaAnasTokenEnded, BeaHerOwnTokenEnded, BeaWithoutTheService, AnaAgain };
    struct Case {
        const char *name;
        Next next;
        QStringList sent;
        QStringList refused;
        bool held;
        QByteArray authorization; // held at the end
    };
    // Ana's two writes with her token, in order, then bea's with hers; ana's token ends after.
    const QStringList anasThenBeas = {"PUT /UsuariosCamilleros/7 t-ana", "PUT /UsuariosCamilleros/7 t-ana",
                                      "PUT /UsuariosCamilleros/8 t-bea", "DELETE /Dispositivos/Sesion t-ana"};
    const Case cases[] = {
        {"another bearer logs in, ana's token alive", Next::Bea,
         anasThenBeas,
         {},
         false,
         "Bearer t-bea"},
        {"the phone restarts in between", Next::BeaAfterRestart,
         anasThenBeas,
         {},
         false,
         "Bearer t-bea"},
        // Expired or ended: ana's writes are kept for the hospital's IT and bea's go on.
        {"ana's token no longer good", Next::BeaAnasTokenEnded,
         anasThenBeas,
         {R"(PUT /UsuariosCamilleros/7 {"idUsuario":7,"observacion":"ocupada"})",
          R"(PUT /UsuariosCamilleros/7 {"idUsuario":7,"observacion":"salida"})"},
         false,
         "Bearer t-bea"},
        // Bea's own token refused: the queue holds for her next login, nothing set aside.
        {"bea's own token no longer good", Next::BeaHerOwnTokenEnded,
         anasThenBeas,
         {},
         true,
         "Bearer t-bea"},
        // Let in by the phone's own check, bea has no token yet: hers wait for her next online login.
        {"bea logs in while the service is silent", Next::BeaWithoutTheService,
         {"PUT /UsuariosCamilleros/7 t-ana", "PUT /UsuariosCamilleros/7 t-ana", "PUT /UsuariosCamilleros/8 -",
          "DELETE /Dispositivos/Sesion t-ana"},
         {},
         true,
         {}},
        // The same bearer again: one token, the new one, for all her writes; the old one ends.
        {"ana logs in again", Next::AnaAgain,
         {"PUT /UsuariosCamilleros/7 t-ana2", "PUT /UsuariosCamilleros/7 t-ana2", "PUT /UsuariosCamilleros/7 t-ana2",
          "DELETE /Dispositivos/Sesion t-ana"},
         {},
         false,
         "Bearer t-ana2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SharedPhone s;
        s.issue(QStringLiteral("ana"), QStringLiteral("t-ana"), 7);
        s.session->StartExecutionQueue();
        // The Wi-Fi is down: ana's last writes and her logout wait on the phone.
        s.write(7, QStringLiteral("ocupada"));
        s.http.fail();
        s.write(7, QStringLiteral("salida"));
        s.device->end();
        s.scheduler.advance(1s);
        while (s.http.pendingCount() > 0)
            s.http.fail();

        if (c.next == Next::AnaAgain) {
            s.issue(QStringLiteral("ana"), QStringLiteral("t-ana2"), 7);
            s.write(7, QStringLiteral("disponible"));
        } else if (c.next == Next::BeaWithoutTheService) {
            s.device->loggedIn(8);
            s.write(8, QStringLiteral("disponible"));
        } else {
            s.issue(QStringLiteral("bea"), QStringLiteral("t-bea"), 8);
            s.write(8, QStringLiteral("disponible"));
        }
        if (c.next == Next::BeaAfterRestart)
            s.restart();
        if (c.next == Next::BeaAnasTokenEnded)
            s.tokens.erase(QStringLiteral("t-ana"));
        if (c.next == Next::BeaHerOwnTokenEnded)
            s.tokens.erase(QStringLiteral("t-bea"));
        s.sent.clear();
        s.online();

        EXPECT_EQ(s.sent, c.sent);
        EXPECT_EQ(s.refused(), c.refused);
        EXPECT_EQ(s.session->state().refused(), c.refused.size());
        EXPECT_EQ(s.session->state().held(), c.held);
        EXPECT_EQ(s.session->state().pending(), c.held ? 1 : 0);
        EXPECT_EQ(s.device->authorization(), c.authorization);
        if (!c.refused.isEmpty()) {
            EXPECT_TRUE(s.log.contains(QStringLiteral("EQ EXECUTION REFUSED : PUT /UsuariosCamilleros/7 of bearer 7")));
        }
        EXPECT_FALSE(s.log.contains("t-ana")) << "no token is logged";
        if (c.next == Next::BeaWithoutTheService) {
            s.sent.clear();
            s.issue(QStringLiteral("bea"), QStringLiteral("t-bea"), 8);
            s.online();
            EXPECT_EQ(s.sent, QStringList{"PUT /UsuariosCamilleros/8 t-bea"});
            EXPECT_EQ(s.session->state().pending(), 0);
            EXPECT_FALSE(s.session->state().held());
        }
    }
}

} // namespace
