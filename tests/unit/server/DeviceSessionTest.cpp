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

TEST(DeviceSession, ANewLoginEndsATokenLeftToEndAndLetsTheHeldQueueGo)
{
    Session s;
    s.logIn();
    s.session->StartExecutionQueue();
    s.add(QStringLiteral("/UsuariosCamilleros/7"), QStringLiteral(R"({"idUsuario":7,"activo":false})"));
    s.http.replyStatus(401, "{}");
    ASSERT_TRUE(s.session->state().held());
    s.device->end();

    s.device->logIn(QStringLiteral("bea"), QStringLiteral("clave"), s.keep());
    s.http.replyStatus(200, R"({"token":"de-bea","idUsuario":8})");
    EXPECT_FALSE(s.session->state().held());
    EXPECT_EQ(s.requestsTo("DELETE", "/Dispositivos/Sesion"), 1);
    bool write = false, end = false;
    for (int i = 0; i < s.http.pendingCount(); ++i) {
        const auto &r = s.http.pending(i);
        write = write || (r.method == "PUT" && r.authorization == "Bearer de-bea");
        end = end || (r.method == "DELETE" && r.authorization == "Bearer t0k3n-de-ana");
    }
    EXPECT_TRUE(write) << "the held write goes again, with the new token";
    EXPECT_TRUE(end) << "the old token ends at once";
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
