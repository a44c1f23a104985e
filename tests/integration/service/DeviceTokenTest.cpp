// A device speaks for one bearer: the phones' routes ask for the token a bearer's online login
// gives, a token reads and writes its own bearer's records only, and it ends when it is idle for
// 12 hours, at logout and when the console takes the bearer off duty. The open contract asks
// nothing.

#include "ServiceTestSupport.h"

#include "platform/PasswordHash.h"
#include "service/Hospital.h"
#include "service/LoginThrottle.h"

#include <QFile>

#include <functional>

using namespace servicetest;

namespace {

// What a case does before its request: the Authorization header it then sends ("" for none).
using Prepare = std::function<std::string(ServiceHarness &)>;

// Returns the whole header value, scheme included, so a case can send it as it is. The default
// login is bearer 1, whose records ownList and ownState name.
std::string loggedIn(ServiceHarness &h, const char *usuario = "jperez", const char *password = "camilla1")
{
    return "Bearer " + h.deviceToken(usuario, password);
}

// One row of the table: prepare runs against a fresh service, then the request goes out with the
// header prepare returned, and the answer must carry status.
struct TokenCase {
    const char *name;
    bool openContract;
    Prepare prepare;
    // GET and PUT are sent as such; any other word goes out as a POST, so a row for a further
    // method needs a branch in the test too.
    const char *method;
    std::string path;
    std::string body;
    int status;
};

// These two strings must stay above the table, which copies them: objects like these are
// initialised from top to bottom within a file, and a table placed first would copy strings not
// yet built.
const std::string ownList = traslados(1, Epoch);
const std::string ownState = R"({"idTraslado":1,"idUsuarioCamillero":1,"idEstado":2})";

// The rows tell two refusals apart: 401 when the token is missing, made up or ended, 403 when the
// token holds but the record or the sender named is another bearer's. Bearer 1 holds the token, so
// the ids 2 in paths and bodies are what turns a good request into a 403.
const TokenCase cases[] = {
    {"no token", false, [](ServiceHarness &) { return std::string(); }, "GET", ownList, "", 401},
    {"a made-up token", false, [](ServiceHarness &) { return std::string("Bearer 0123456789abcdef"); }, "GET", ownList, "", 401},
    {"the bearer's own token", false, [](ServiceHarness &h) { return loggedIn(h); }, "GET", ownList, "", 200},
    {"no token for a write", false, [](ServiceHarness &) { return std::string(); }, "PUT", "/Traslados/1", ownState, 401},
    {"the bearer's own write", false, [](ServiceHarness &h) { return loggedIn(h); }, "PUT", "/Traslados/1", ownState, 200},
    {"used within 12 hours, twice", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         h.advanceSeconds(11 * 3600);
         auto c = h.anonymousClient();
         // This use in between is what keeps the token alive: the last request comes 22 hours
         // after the login but 11 hours after this one, so a limit counted from the login would
         // fail the case.
         EXPECT_EQ(c.Get(ownList.c_str(), {{"Authorization", token}})->status, 200);
         h.advanceSeconds(11 * 3600);
         return token;
     },
     "GET", ownList, "", 200},
    {"idle for 12 hours", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         // One second past the limit, so the case does not depend on whether a token idle for
         // exactly 12 hours still holds.
         h.advanceSeconds(12 * 3600 + 1);
         return token;
     },
     "GET", ownList, "", 401},
    {"another bearer's list", false, [](ServiceHarness &h) { return loggedIn(h); }, "GET", traslados(2, Epoch), "", 403},
    {"another bearer's status", false, [](ServiceHarness &h) { return loggedIn(h); }, "PUT", "/UsuariosCamilleros/2",
     R"({"idUsuario":2,"activo":false,"turnoActivo":false})", 403},
    {"a transfer write as another bearer", false, [](ServiceHarness &h) { return loggedIn(h); }, "PUT", "/Traslados/11",
     R"({"idTraslado":11,"idUsuarioCamillero":2,"idEstado":6})", 403},
    {"a message as another bearer", false, [](ServiceHarness &h) { return loggedIn(h); }, "POST", "/Mensajes",
     R"({"id":0,"fechaHora":"2024-05-06T10:01:00","mensaje":"hola","idUsuarioOrigen":2,"idUsuarioDestino":16,"leido":false,"tipo":"U"})",
     403},
    {"an event as another bearer", false, [](ServiceHarness &h) { return loggedIn(h); }, "POST", "/UsuariosCamillerosObservaciones",
     R"({"id":0,"idUsuario":2,"fechaHora":"2024-05-06T10:01:00","evento":"LOGIN","observacion":""})", 403},
    {"another bearer's status record", false, [](ServiceHarness &h) { return loggedIn(h); }, "GET", "/UsuariosCamilleros/simple/2", "", 403},
    {"after logout", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         // The logout must itself be accepted; otherwise the 401 that follows would not show that
         // the logout ended the token.
         EXPECT_EQ(h.anonymousClient().Delete("/Dispositivos/Sesion", {{"Authorization", token}})->status, 200);
         return token;
     },
     "GET", ownList, "", 401},
    {"after the console took the bearer off duty", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         // The token was given while the bearer was on duty, and the write that follows is the one
         // answered 200 in the row of the bearer's own write. The console's change is the sole
         // difference.
         EXPECT_EQ(h.send("PUT", "/admin/usuarios/1", R"({"activo":false,"turnoActivo":false})"), 200);
         return token;
     },
     "PUT", "/Traslados/1", ownState, 401},
    {"another bearer taken off duty", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         // The counterpart of the row above: bearer 2 goes off duty, and bearer 1's token must
         // outlive it.
         EXPECT_EQ(h.send("PUT", "/admin/usuarios/2", R"({"activo":false,"turnoActivo":false})"), 200);
         return token;
     },
     "GET", ownList, "", 200},
    {"a token traded for a new one", false,
     [](ServiceHarness &h) {
         const std::string token = loggedIn(h);
         // A login with an old token in place of a password, hence the empty body. The case
         // returns the old token, not the one in the answer, to show that the trade ended it.
         auto res = h.anonymousClient().Post("/Dispositivos/Sesion", {{"Authorization", token}}, "", "application/json");
         EXPECT_EQ(res->status, 200);
         return token;
     },
     "GET", ownList, "", 401},
    {"the open contract, no token", true, [](ServiceHarness &) { return std::string(); }, "PUT", "/Traslados/1", ownState, 200},
    {"the open contract, another bearer", true, [](ServiceHarness &) { return std::string(); }, "GET", traslados(2, Epoch), "", 200},
    {"the open contract gives no tokens", true, [](ServiceHarness &) { return std::string(); }, "POST", "/Dispositivos/Sesion",
     R"({"usuario":"jperez","password":"camilla1"})", 404},
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// TokenCase. Without it a failure would print the row as raw bytes.
void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class TokenRules : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenRules, AnswerAsTheTokenSpeaks)
{
    const TokenCase &c = GetParam();
    // Each row gets a service of its own, so a moved clock, a logout or a bearer off duty in one
    // row cannot reach the next.
    ServiceHarness h(c.openContract);
    const std::string authorization = c.prepare(h);
    httplib::Headers headers;
    // An empty string means that no Authorization header is sent at all, which is not the same
    // request as one with an empty header.
    if (!authorization.empty())
        headers.emplace("Authorization", authorization);
    auto client = h.anonymousClient();
    // As a std::string the method is compared by its text; comparing the char pointers themselves
    // would compare addresses.
    const std::string method = c.method;
    httplib::Result res = method == "GET"   ? client.Get(c.path.c_str(), headers)
                          : method == "PUT" ? client.Put(c.path.c_str(), headers, c.body, "application/json")
                                            : client.Post(c.path.c_str(), headers, c.body, "application/json");
    // Stops here when no answer came, since the next line reads through res.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
}

// Test names may hold only letters, digits and underscores, so "a made-up token" becomes
// "a_made_up_token". Two rows whose names differ in punctuation alone would collide, and names
// must be unique.
INSTANTIATE_TEST_SUITE_P(Device, TokenRules, ::testing::ValuesIn(cases), [](const auto &info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Gives 0 when no answer came, a value no HTTP status has, so a lost connection cannot pass for a
// refusal.
int loginStatus(ServiceHarness &h, const std::string &usuario, const std::string &password)
{
    const json credentials = {{"usuario", usuario}, {"password", password}};
    auto res = h.anonymousClient().Post("/Dispositivos/Sesion", credentials.dump(), "application/json");
    return res ? res->status : 0;
}

TEST(DeviceLogin, TakesBearersWithTheirPasswordOnlyAndPausesAGuesser)
{
    ServiceHarness h;
    EXPECT_EQ(loginStatus(h, " JPerez ", "Camilla1"), 200); // compared as the device compares it
    EXPECT_EQ(loginStatus(h, "asanchez", "supervisa1"), 401); // a supervisor logs in at the console
    EXPECT_EQ(loginStatus(h, "nadie", "camilla1"), 401);
    // Each of the free failures must still be answered as a plain wrong password, 401 and not yet
    // 429.
    for (int i = 0; i < service::LoginThrottle::FreeFailures; ++i)
        EXPECT_EQ(loginStatus(h, "mgomez", "otra"), 401) << i;
    loginStatus(h, "mgomez", "otra"); // the pause begins with this failure or the one before
    EXPECT_EQ(loginStatus(h, "mgomez", "camilla2"), 429); // paused: not even the right one is checked
    EXPECT_EQ(loginStatus(h, "lruiz", "camilla3"), 200);  // others log in meanwhile

    const json credentials = {{"usuario", "jperez"}, {"password", "camilla1"}};
    const json answer = json::parse(h.anonymousClient().Post("/Dispositivos/Sesion", credentials.dump(), "application/json")->body);
    EXPECT_EQ(answer["idUsuario"], 1);
    // The harness clock stands at 10:00 on that day, and 12 hours later is 22:00.
    EXPECT_EQ(answer["expira"], "2024-05-06T22:00:00"); // 12 hours unused
    EXPECT_GE(answer["token"].get<std::string>().size(), 64u);
}

TEST(DeviceLogin, KeepsOnlyTheHashOfATokenInTheDatabase)
{
    ServiceHarness h;
    const std::string token = h.deviceToken("jperez", "camilla1");
    // An empty token would say nothing about what is stored, so a failed login ends the test
    // before the search.
    ASSERT_FALSE(token.empty());
    if (testsupport::TestDatabase::onServer()) {
        service::Database &db = h.server().hospital()->database();
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM DispositivosSesiones WHERE huella = ?1", {QString::fromStdString(token)}), 0);
        // One session row must exist; without this check, the count of 0 above would also pass on
        // an empty table.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM DispositivosSesiones"), 1);
        return;
    }
    QFile db(h.dbPath());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    QByteArray bytes = db.readAll();
    // SQLite may keep fresh commits in the write-ahead log until a checkpoint, so searching the
    // main file alone could miss a token just written. When there is no such file, the main one is
    // searched by itself.
    QFile wal(h.dbPath() + QStringLiteral("-wal"));
    if (wal.open(QIODevice::ReadOnly))
        bytes += wal.readAll();
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(token)));
}

// The offline login of the bearers who share a phone needs their hashes on it; nobody else needs
// any, and no device ever needs a console user's.
TEST(DeviceLogin, TheUsersListCarriesBearersHashesToADeviceWithATokenOnly)
{
    // Returns the field by value, so it does not dangle when the list goes; null stands for a hash
    // that was withheld.
    const auto hashOf = [](const json &users, int id) { return byKey(users, "idUsuario", id)["password"]; };
    const std::string path = "/UsuariosCamilleros?fechaModificacion=" + Epoch;
    {
        ServiceHarness h;
        const json anonymous = json::parse(h.anonymousClient().Get(path.c_str())->body);
        for (const auto &u : anonymous) {
            EXPECT_TRUE(u["password"].is_null()) << u["usuario"];
            EXPECT_TRUE(u["pushNotificationID"].is_null()) << u["usuario"];
        }
        const json device = json::parse(h.deviceClient("jperez", "camilla1").Get(path.c_str())->body);
        // Bearer 1 is logged in, yet the hash checked is bearer 2's: that is the shared phone.
        // Verifying it against the password shows that the value works for an offline login, not
        // merely that something is there.
        EXPECT_TRUE(platform::password::verify(QString::fromStdString(hashOf(device, 2).get<std::string>()),
                                               QStringLiteral("camilla2")));
        EXPECT_TRUE(hashOf(device, 4).is_null()); // the supervisor's
    }
    // Under the open contract a client without a token gets the bearers' hashes, but the
    // supervisor's stays null there as well.
    ServiceHarness open(true);
    const json peer = json::parse(open.anonymousClient().Get(path.c_str())->body);
    EXPECT_FALSE(hashOf(peer, 1).is_null());
    EXPECT_TRUE(hashOf(peer, 4).is_null());
}

} // namespace
