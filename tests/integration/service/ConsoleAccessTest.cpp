// Who reaches the admin interface and the console's requests: a console session or the admin
// token, never a stranger, a bearer, an ended session or another site's page; the bearers' REST
// contract stays open as the devices expect.

#include "ConsoleClient.h"

#include "service/LoginThrottle.h"
#include "TestCertificate.h"

using namespace servicetest;

namespace {

// Gives 0 when no answer came at all, so a broken connection fails the comparison with a message
// instead of dereferencing an empty result.
int status(const httplib::Result &res)
{
    return res ? res->status : 0;
}

struct Route {
    const char *method;
    const char *path;
};

// Every route of the admin interface and every console request behind the login.
const Route guarded[] = {
    {"GET", "/admin/requests"},         {"DELETE", "/admin/requests"},       {"GET", "/admin/faults"},
    {"POST", "/admin/faults"},          {"DELETE", "/admin/faults"},         {"GET", "/admin/traslados"},
    {"GET", "/admin/traslados/1"},      {"POST", "/admin/traslados"},        {"PUT", "/admin/traslados/1"},
    {"POST", "/admin/traslados/1/observaciones"}, {"POST", "/admin/mensajes"}, {"GET", "/admin/mensajes"},
    {"GET", "/admin/eventos?idUsuario=1"}, {"GET", "/admin/usuarios"},       {"POST", "/admin/usuarios"},
    {"PUT", "/admin/usuarios/1"},       {"POST", "/admin/catalogo/Sitios"},  {"GET", "/admin/nada"},
    {"GET", "/console/api/sesion"},     {"POST", "/console/api/logout"},     {"GET", "/console/api/estado"},
    {"GET", "/console/api/catalogo"},   {"GET", "/console/api/traslados/1"}, {"POST", "/console/api/traslados"},
    {"PUT", "/console/api/traslados/1/camillero"}, {"POST", "/console/api/traslados/1/cancelar"},
    {"POST", "/console/api/mensajes"},  {"PUT", "/console/api/mensajes/leidos"},
};

httplib::Result request(httplib::Client &c, const Route &r, const httplib::Headers &headers = {})
{
    // Made a std::string so that the comparisons below look at the text; comparing the const char
    // pointers would compare addresses.
    const std::string m = r.method;
    if (m == "GET")
        return c.Get(r.path, headers);
    if (m == "DELETE")
        return c.Delete(r.path, headers);
    if (m == "PUT")
        return c.Put(r.path, headers, "{}", "application/json");
    // Whatever is not GET, DELETE or PUT is sent as POST, so a route with another method needs its
    // own branch above.
    return c.Post(r.path, headers, "{}", "application/json");
}

TEST(ConsoleAccess, EveryGuardedRouteAnswers401WithoutASessionOrTheToken)
{
    ServiceHarness h;
    // Taken through the harness, which has access, and compared again after the loop to show that
    // the refused writes left transfers and messages as they were.
    const std::string before = h.get("/admin/traslados").dump() + h.get("/admin/mensajes").dump();
    auto stranger = h.anonymousClient();
    // Each route is tried with no credentials, with a wrong token and with an invented cookie: 28
    // routes, 84 requests. All must give 401, so access is decided before path or body matter.
    for (const Route &r : guarded) {
        EXPECT_EQ(status(request(stranger, r)), 401) << r.method << " " << r.path;
        EXPECT_EQ(status(request(stranger, r, {{"Authorization", "Bearer wrong-token"}})), 401) << r.method << " " << r.path;
        EXPECT_EQ(status(request(stranger, r, {{"Cookie", "camillero_consola=made-up"}})), 401) << r.method << " " << r.path;
    }
    EXPECT_EQ(h.get("/admin/traslados").dump() + h.get("/admin/mensajes").dump(), before); // nothing was done
    // The probe and the page itself need nothing; the bearers' lists a device token.
    EXPECT_EQ(status(stranger.Get("/checkConnection")), 200);
    // The transfer list is no admin route, yet it is closed to a caller without a device token.
    EXPECT_EQ(status(stranger.Get(traslados(1, Epoch).c_str())), 401);
    EXPECT_EQ(status(stranger.Get("/console/")), 200);
}

TEST(ConsoleAccess, WithoutATokenOnlyASessionOpensTheAdminInterface)
{
    testsupport::TestDatabase db;
    // Built directly, not through the harness, and given a database but no admin token.
    service::Server server(db.location());
    const int port = server.start();
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    c.set_bearer_token_auth("");
    EXPECT_EQ(status(c.Get("/admin/requests")), 401);
    EXPECT_EQ(status(c.Get("/admin/requests", {{"Authorization", "Bearer "}})), 401);
}

TEST(ConsoleLogin, OnlyConsoleUsersAndSupervisorsWithTheirPassword)
{
    ServiceHarness h;
    const struct {
        const char *usuario, *password;
        int status;
    } cases[] = {
        {"asanchez", "supervisa1", 200}, {" ASanchez ", "SUPERVISA1", 200}, // compared as the devices do
        {"asanchez", "supervisa2", 401}, {"nadie", "supervisa1", 401},
        {"jperez", "camilla1", 401},     // a bearer, not a console user
        {"consola", "", 401},            // no password at all
    };
    for (const auto &c : cases) {
        // A new client for each case, so a cookie from an accepted login cannot help the next one.
        ConsoleClient console(h);
        EXPECT_EQ(console.login(c.usuario, c.password), c.status) << c.usuario << " / " << c.password;
        // Both accepted spellings must lead to the same user, 4: the name is compared without its
        // outer spaces, and name and password without regard to case.
        if (c.status == 200)
            EXPECT_EQ(console.getJson("/console/api/sesion")["idUsuario"], 4);
        else
            EXPECT_TRUE(console.cookie().empty());
    }
}

TEST(ConsoleLogin, RepeatedFailuresPauseTheNameWithoutCheckingThePassword)
{
    ServiceHarness h;
    ConsoleClient console(h);
    // Uses up exactly the failures that are free. Each still gets 401, so the pause begins with
    // the attempt after them.
    for (int i = 0; i < service::LoginThrottle::FreeFailures; ++i)
        ASSERT_EQ(console.login("asanchez", "adivina" + std::to_string(i)), 401);
    // The password is right this time and is still answered with 429: during the pause it is not
    // even looked at. Sent raw because the headers and body of the answer are checked too.
    const auto res = console.raw().Post("/console/api/login", {{"Origin", console.origin()}},
                                        R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
    EXPECT_EQ(res->get_header_value("Retry-After"), "30");
    EXPECT_EQ(json::parse(res->body)["error"], "Demasiados intentos fallidos. Espere 30 s e intente de nuevo.");
    // 401 and not 429: failures are counted by name, so one paused user does not lock out the
    // others.
    EXPECT_EQ(console.login("consola", "x"), 401); // another name is still checked
    // Moves the service's clock by the 30 seconds announced in Retry-After, so the end of the
    // pause is tested without waiting for it.
    h.advanceSeconds(30);
    EXPECT_EQ(console.login("asanchez", "supervisa1"), 200);
}

TEST(ConsoleLogin, TheCookieIsHttpOnlyStrictAndDiesAtLogout)
{
    ServiceHarness h;
    ConsoleClient console(h);
    ASSERT_EQ(console.login("asanchez", "supervisa1"), 200);
    EXPECT_NE(console.setCookie().find("HttpOnly"), std::string::npos) << console.setCookie();
    EXPECT_NE(console.setCookie().find("SameSite=Strict"), std::string::npos) << console.setCookie();
    // A browser does not send a Secure cookie back over plain http, so setting the mark here would
    // end the session at once.
    EXPECT_EQ(console.setCookie().find("Secure"), std::string::npos) << console.setCookie(); // plain http here
    EXPECT_EQ(status(console.get("/admin/traslados")), 200); // the admin interface takes the session
    EXPECT_EQ(status(console.get("/console/api/estado")), 200);

    EXPECT_EQ(status(console.send("POST", "/console/api/logout", json::object())), 200);
    // After the logout the admin interface and the console's own requests are closed alike,
    // because both rest on the same session.
    for (const char *path : {"/admin/traslados", "/console/api/estado", "/console/api/sesion"})
        EXPECT_EQ(status(console.get(path)), 401) << path;
    EXPECT_EQ(status(console.send("POST", "/console/api/mensajes", {{"idUsuarioDestino", 1}, {"mensaje", "hola"}})), 401);
}

TEST(ConsoleLogin, OverHttpsTheCookieIsSentBackOverHttpsOnly)
{
    QTemporaryDir dir;
    const auto certificate = testsupport::TestCertificate::writeTo(dir.path());
    testsupport::TestDatabase db;
    service::Server server(db.location());
    // Must precede start(); the https address and the Secure mark on the cookie depend on it.
    server.setCertificate(QString::fromStdString(certificate.certFile), QString::fromStdString(certificate.keyFile));
    const int port = server.start();
    ASSERT_GT(port, 0);
    httplib::SSLClient secure("127.0.0.1", port);
    // The test certificate serves as its own authority, so the client can keep verification on and
    // still accept this server.
    secure.set_ca_cert_path(certificate.certFile.c_str());
    secure.enable_server_certificate_verification(true);
    // The Origin must name this server's own https address and port; a login from another origin
    // is refused.
    const auto res = secure.Post("/console/api/login", {{"Origin", "https://127.0.0.1:" + std::to_string(port)}},
                                 R"({"usuario":"asanchez","password":"supervisa1"})", "application/json");
    // An ASSERT, because the next line dereferences the result; with no answer the status is 0 and
    // the test ends here.
    ASSERT_EQ(status(res), 200);
    // Looks for the separator as well, so it finds the attribute itself and not the same letters
    // inside the cookie's value.
    EXPECT_NE(res->get_header_value("Set-Cookie").find("; Secure"), std::string::npos) << res->get_header_value("Set-Cookie");
}

TEST(ConsoleLogin, ACrossSiteFormPostIsRefusedAndChangesNothing)
{
    ServiceHarness h;
    ConsoleClient console(h);
    ASSERT_EQ(console.login("asanchez", "supervisa1"), 200);
    // Counted before the attempts and again after them, since a 403 alone would not prove that no
    // message was stored.
    const size_t messages = h.get("/admin/mensajes").size();
    const std::string form = "idUsuarioDestino=1&mensaje=hola";
    const std::string evil = "http://evil.example";
    // Every attempt carries the valid cookie, so only the other headers can be the reason for the
    // refusal. The third and fourth even have the right page token, which is not enough when
    // Origin or Sec-Fetch-Site points elsewhere.
    const struct {
        const char *name;
        httplib::Headers headers;
        const char *type;
    } attempts[] = {
        // What a form on another site sends: the cookie (were it not Strict), no token.
        {"form from another site", {{"Cookie", console.cookie()}, {"Origin", evil}}, "application/x-www-form-urlencoded"},
        {"form without an origin", {{"Cookie", console.cookie()}}, "application/x-www-form-urlencoded"},
        {"the page's token from another site", {{"Cookie", console.cookie()}, {"X-Consola-Token", console.csrf()}, {"Origin", evil}}, "application/json"},
        {"marked cross-site by the browser", {{"Cookie", console.cookie()}, {"X-Consola-Token", console.csrf()}, {"Sec-Fetch-Site", "cross-site"}}, "application/json"},
        {"another session's token", {{"Cookie", console.cookie()}, {"X-Consola-Token", std::string(console.csrf().size(), 'a')}}, "application/json"},
    };
    for (const auto &a : attempts) {
        // The body fits the declared type, so an attempt is not turned away merely for being
        // unreadable.
        const std::string body = std::string(a.type) == "application/json" ? R"({"idUsuarioDestino":1,"mensaje":"hola"})" : form;
        // 403 and not 401: the session is known, but the request is not accepted as coming from
        // the page. The admin route must answer the same, because it takes the session cookie too.
        EXPECT_EQ(status(console.raw().Post("/console/api/mensajes", a.headers, body, a.type)), 403) << a.name;
        EXPECT_EQ(status(console.raw().Post("/admin/mensajes", a.headers, body, a.type)), 403) << a.name;
    }
    // A login form on another site cannot open a session either.
    EXPECT_EQ(status(console.raw().Post("/console/api/login", {{"Origin", evil}}, R"({"usuario":"asanchez","password":"supervisa1"})",
                                        "application/json")),
              403);
    EXPECT_EQ(status(console.raw().Post("/console/api/login", {}, "usuario=asanchez&password=supervisa1",
                                        "application/x-www-form-urlencoded")),
              403);
    // Ten posts of messages and two logins later the number is unchanged.
    EXPECT_EQ(h.get("/admin/mensajes").size(), messages);
    // The page itself may.
    EXPECT_EQ(status(console.send("POST", "/console/api/mensajes", {{"idUsuarioDestino", 1}, {"mensaje", "hola"}})), 201);
}

TEST(ConsolePage, ServedFromTheServiceWithAPolicyThatRunsOnlyItsOwnScripts)
{
    ServiceHarness h;
    auto c = h.anonymousClient();
    const auto page = c.Get("/console/");
    ASSERT_EQ(status(page), 200);
    EXPECT_NE(page->body.find("Consola de traslados"), std::string::npos);
    const std::string policy = page->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << policy;
    // Searched in the whole policy, so inline code is ruled out for styles as well as scripts.
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << policy;
    for (const char *file : {"/console/console.js", "/console/console.css"})
        EXPECT_EQ(status(c.Get(file)), 200) << file;
    // The second path hides a slash as %2f: once decoded it would climb out of the console's
    // folder, so it must get the same 404 as a name that does not exist.
    for (const char *file : {"/console/nada.js", "/console/..%2fhospital.json", "/console/index.exe"})
        EXPECT_EQ(status(c.Get(file)), 404) << file;
}

} // namespace
