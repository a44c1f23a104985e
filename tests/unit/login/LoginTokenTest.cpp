// The login with a service that gives device tokens: the service checks the typed credentials and
// gives the token; the phone's own check stands in only where the service gives none; the
// remembered bearer trades their token for a new one or is asked their password; a read refused
// on the board sends the bearer to log in again.
#include "LoginRoot.h"

#include <gtest/gtest.h>

namespace {

using logintest::bearer;
using logintest::LoginRoot;

// The idUsuario matches bearer(), so the login can find the record among the users read. Replies
// further down leave out "expira" and are accepted as well.
const QByteArray tokenOf7 = R"({"token":"tok-7","idUsuario":7,"expira":"2024-05-06T22:00:00"})";

// A bearer's record as a users list read without a token has it: no hash.
records::Ref<records::UsuarioCamillero> withoutHash()
{
    // bearer() builds a new record at each call, so clearing the password here touches no other
    // user.
    auto user = bearer();
    user->password.reset();
    return user;
}

bool pendingTo(LoginRoot &root, const QString &method, const QString &path)
{
    // The count is checked first, so pending() is never asked for a request when there is none.
    // The URL must match in full, query included.
    return root.http.pendingCount() > 0 && root.http.pending().method == method
           && root.http.pending().url == LoginRoot::readUrl + path;
}

TEST(LoginWithTokens, TheServiceChecksTheCredentialsAndGivesTheDeviceItsToken)
{
    LoginRoot root(true);
    root.startAndSync();
    root.type("  ANA ", " Secreto ");
    ASSERT_TRUE(root.press("LoginManagement.btnLogin"));
    ASSERT_TRUE(pendingTo(root, "POST", "/Dispositivos/Sesion"));
    // The service gets the name and password already trimmed and in lower case. The body is
    // compared as bytes, so the order of the keys counts.
    EXPECT_EQ(root.http.pending().body, R"({"password":"secreto","usuario":"ana"})");
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu")) << "nobody is in before the service says so";
    root.press("LoginManagement.btnLogin");
    EXPECT_EQ(root.http.pendingCount(), 1) << "a second tap while the service answers sends nothing";

    root.http.replyStatus(200, tokenOf7);
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
    // The answer carries only an id; the user who is logged in is the record the phone already
    // read for that id.
    EXPECT_EQ(root.login.getLogin(), root.gdm.getUsuarioCamilleroByID(7));
    EXPECT_EQ(root.device->authorization(), "Bearer tok-7");
    // Guards the index below: the LOGIN event is third, after the two writes of the user.
    ASSERT_GE(root.writes().size(), 3u);
    EXPECT_EQ(root.writes()[2].payload["evento"], "LOGIN");
    EXPECT_TRUE(root.registro().Recordar);
}

TEST(LoginWithTokens, AFirstLoginReadsTheUsersAgainForTheBearersHashes)
{
    LoginRoot root(true);
    // The only difference from the test before: the record held has no password, so a token alone
    // does not open the board and one more read comes first.
    root.startAndSync({withoutHash()});
    root.type("ana", "secreto");
    root.press("LoginManagement.btnLogin");
    root.http.replyStatus(200, tokenOf7);
    ASSERT_TRUE(pendingTo(root, "GET", "/UsuariosCamilleros?fechaModificacion=2020-01-01T00:00:00.000"));
    // The repeated read has to carry the new token, because a list read without one brings no
    // hashes.
    EXPECT_EQ(root.http.pending().authorization, "Bearer tok-7");
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
    root.http.replyStatus(200, records::json::writeList(records::RefList<records::UsuarioCamillero>{bearer()}));
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
    // The record in the read buffer now has the password, so a later login can be checked on the
    // phone when the service does not answer.
    EXPECT_EQ(root.gdm.getUsuarioCamilleroByID(7)->password, QStringLiteral("Secreto"));
}

TEST(LoginWithTokens, TheServicesAnswerDecidesAndThePhonesOwnCheckStandsInWhereItGivesNone)
{
    struct Case {
        const char *name;
        bool hashHeld;
        const char *password;
        int status; // 0: no answer
        QByteArray body;
        const char *title; // of the dialog shown; null: the board opens
        const char *text;
    };
    // The first two cases hold the right password on the phone and are still turned away, so an
    // answer of 401 or 429 outweighs the phone's own check. A 404 or no answer hands the decision
    // to that check, which needs a password on the record. The text sent with 429 is shown as it
    // came, while the "x" sent with 401 is not.
    const Case cases[] = {
        {"refused", true, "secreto", 401, R"({"error":"x"})", "Login incorrecto",
         "El usuario, contraseña o rol del usuario son incorrectos."},
        {"paused", true, "secreto", 429, R"({"error":"Demasiados intentos fallidos. Espere 30 s e intente de nuevo."})",
         "Demasiados intentos", "Demasiados intentos fallidos. Espere 30 s e intente de nuevo."},
        {"the bare contract, the right password", true, "secreto", 404, "no such path", nullptr, nullptr},
        {"the bare contract, a wrong password", true, "otra", 404, "no such path", "Login incorrecto",
         "El usuario, contraseña o rol del usuario son incorrectos."},
        {"no answer, the hash on the phone", true, "secreto", 0, {}, nullptr, nullptr},
        {"no answer, no hash on the phone", false, "secreto", 0, {}, "Sin conexión",
         "No se pudo comprobar el usuario con el servidor del hospital. Revise la conexión Wi-Fi e intente de nuevo."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoginRoot root(true);
        root.startAndSync({c.hashHeld ? bearer() : withoutHash()});
        root.type("ana", c.password);
        root.press("LoginManagement.btnLogin");
        // Status 0 stands for a request that fails without any reply.
        c.status ? root.http.replyStatus(c.status, c.body) : root.http.fail();
        // No case here is given a token, so the session stays without one even where the phone's
        // own check opens the board.
        EXPECT_TRUE(root.device->authorization().isEmpty());
        if (!c.title) {
            EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
            continue;
        }
        EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), QString::fromUtf8(c.title));
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"), QString::fromUtf8(c.text));
        root.press("DialogManagement.onBtnOk");
        EXPECT_EQ(root.login.txtUsuario->text(), "ana");
        EXPECT_TRUE(root.login.txtPassword->text().isEmpty());
        EXPECT_TRUE(root.login.txtPassword->focused());
    }
}

// A token of an earlier login, as the phone keeps it.
void holdToken(LoginRoot &root)
{
    // Logs in on the device session directly, so no user write or LOGIN event is queued and the
    // tests can expect an empty queue. The root must have been built with tokens, or device is
    // null.
    root.device->logIn(QStringLiteral("ana"), QStringLiteral("secreto"), [](const auto &) {});
    // Has to run before the start-up, while the session request is the one pending; later the
    // reply would go to the probe.
    root.http.replyStatus(200, tokenOf7);
    root.remember(true, true, bearer());
}

TEST(LoginWithTokens, TheRememberedBearerTradesTheirTokenForANewOne)
{
    LoginRoot root(true);
    holdToken(root);
    root.startAndSync();
    ASSERT_TRUE(root.press("DialogManagement.onBtnYes"));
    ASSERT_TRUE(pendingTo(root, "POST", "/Dispositivos/Sesion"));
    // The old token itself is the credential here: no password was typed, and the request goes to
    // the same path as a typed login.
    EXPECT_EQ(root.http.pending().authorization, "Bearer tok-7");
    EXPECT_TRUE(root.writes().empty());
    root.http.replyStatus(200, R"({"token":"tok-nuevo","idUsuario":7})");
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
    // The new token takes the place of the old one; requests sent with "tok-7" from here on would
    // use a replaced token.
    EXPECT_EQ(root.device->authorization(), "Bearer tok-nuevo");
    EXPECT_GE(root.writes().size(), 3u);
}

TEST(LoginWithTokens, TheRememberedBearerWhoseSessionEndedIsAskedTheirPassword)
{
    LoginRoot root(true);
    holdToken(root);
    root.startAndSync();
    root.press("DialogManagement.onBtnYes");
    // Unlike a missing answer, a 401 means the remembered token is no longer accepted, so "Si"
    // falls back to the login panel instead of opening the board.
    root.http.replyStatus(401, R"({"error":"La sesión de este dispositivo terminó: ingrese de nuevo."})");
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
    EXPECT_TRUE(root.writes().empty()) << "nothing is written for a bearer the service no longer takes";
    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_EQ(root.login.txtUsuario->text(), "ana");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Vuelva a ingresar");
    root.press("DialogManagement.onBtnOk");
    EXPECT_TRUE(root.login.txtPassword->focused());

    // The same root goes on to a typed login, which shows that the ended session does not block a
    // new one.
    root.type("ana", "secreto");
    root.press("LoginManagement.btnLogin");
    root.http.replyStatus(200, R"({"token":"tok-nuevo","idUsuario":7})");
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
}

TEST(LoginWithTokens, TheRememberedBearerWhoDeclinesIsMarkedNotAvailableOnlyWithTheirOwnToken)
{
    // With 200 the token is renewed and the write is queued; with 401 nothing is, and the bearer
    // is not marked.
    for (const int status : {200, 401}) {
        SCOPED_TRACE(status);
        LoginRoot root(true);
        holdToken(root);
        root.startAndSync();
        root.press("DialogManagement.onBtnNo");
        // The panel is there before the service answers, so declining never leaves the bearer
        // waiting for the network.
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        ASSERT_TRUE(pendingTo(root, "POST", "/Dispositivos/Sesion"));
        EXPECT_EQ(root.http.pending().authorization, "Bearer tok-7");
        root.http.replyStatus(status, status == 200 ? QByteArray(R"({"token":"tok-nuevo","idUsuario":7})") : QByteArray("{}"));
        const auto writes = root.writes();
        if (status == 401) {
            EXPECT_TRUE(writes.empty());
            continue;
        }
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].call, "/UsuariosCamilleros/7");
        EXPECT_EQ(writes[0].payload["activo"], false);
    }
}

TEST(LoginWithTokens, AReadRefusedOnTheBoardSendsTheBearerToLogInAgain)
{
    LoginRoot root(true);
    root.startAndSync();
    root.type("ana", "secreto");
    root.press("LoginManagement.btnLogin");
    root.http.replyStatus(200, tokenOf7);
    ASSERT_TRUE(root.shown("MenuManagement/pnlMenu"));

    // Hands the session a 401 as a read would bring it, with no request made. It names the token
    // currently held, so the refusal concerns this session and not an earlier one.
    root.device->noteAnswer("Bearer tok-7", platform::FakeHttpClient::response(401, "{}", {}));
    // Lets work put off to the scheduler run before the panels are checked.
    root.scheduler.runPending();
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDesconectado"));
    // Turned off, so the next start-up does not offer to enter as this bearer.
    EXPECT_FALSE(root.registro().Recordar);
    EXPECT_EQ(root.writes().back().payload["evento"], "LOGOUT") << "kept, to go with the next token";
}

} // namespace
