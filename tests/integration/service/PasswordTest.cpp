// The user table keeps Argon2id hash strings only: the devices' user list serves the bearers' ones
// to a device with a token, the admin interface hashes what it is given, and a database from
// before is hashed when opened.

#include "ServiceTestSupport.h"

#include "platform/PasswordHash.h"
#include "service/Hospital.h"

using namespace servicetest;

namespace {

bool verifies(const json &hash, const char *password)
{
    // is_string comes first because a user without a password has null here, and
    // get<std::string>() would throw on it.
    return hash.is_string() && platform::password::verify(QString::fromStdString(hash.get<std::string>()), QString::fromUtf8(password));
}

TEST(Passwords, TheUserListServesHashStringsThatVerifyTheDemoPasswords)
{
    ServiceHarness h;
    auto res = h.deviceClient("jperez", "camilla1").Get(("/UsuariosCamilleros?fechaModificacion=" + Epoch).c_str());
    ASSERT_TRUE(res);
    for (const char *clear : {"camilla1", "camilla2", "camilla3", "supervisa1"})
        EXPECT_EQ(res->body.find(clear), std::string::npos) << clear;
    const json users = json::parse(res->body);
    EXPECT_TRUE(verifies(byKey(users, "idUsuario", 1)["password"], "camilla1"));
    EXPECT_TRUE(verifies(byKey(users, "idUsuario", 3)["password"], "camilla3"));
    EXPECT_TRUE(byKey(users, "idUsuario", 4)["password"].is_null()); // the supervisor's stays in the service
    EXPECT_FALSE(verifies(byKey(users, "idUsuario", 1)["password"], "camilla2"));
    EXPECT_TRUE(byKey(users, "idUsuario", 16)["password"].is_null());
}

TEST(Passwords, TheAdminInterfaceStoresTheHashOfThePasswordAsDevicesCompareIt)
{
    ServiceHarness h;
    // Spaces and capitals go in, yet the hash below verifies "nueva-clave": the text is trimmed
    // and lower-cased before hashing.
    auto res = h.client().Put("/admin/usuarios/2", R"({"password":" Nueva-Clave "})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.find("Nueva"), std::string::npos);
    const json users = h.get("/UsuariosCamilleros?fechaModificacion=" + Epoch);
    EXPECT_TRUE(verifies(byKey(users, "idUsuario", 2)["password"], "nueva-clave"));
    // Changing something else keeps the stored hash as it is.
    const json before = byKey(users, "idUsuario", 2)["password"];
    // Hashing again would draw a new salt and change the string, so plain equality shows the hash
    // was left alone.
    ASSERT_EQ(h.send("PUT", "/admin/usuarios/2", R"({"legajo":"C-2000"})"), 200);
    EXPECT_EQ(byKey(h.get("/UsuariosCamilleros?fechaModificacion=" + Epoch), "idUsuario", 2)["password"], before);
}

TEST(Passwords, ADatabaseWithPasswordsInTheClearIsHashedWhenOpened)
{
    testsupport::TestDatabase db;
    const QString path = db.location();
    std::string stamp;
    {
        service::Hospital old(path);
        old.database().exec("UPDATE UsuariosCamilleros SET password = 'Clara1' WHERE idUsuario = 1");
        stamp = records::DateTime(old.database().scalar("SELECT MAX(fechaModificacion) FROM UsuariosCamilleros"),
                                  records::DateTime::Kind::Unspecified)
                    .toStamp()
                    .toStdString();
    }
    service::Server server(path);
    const int port = server.start();
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    // The hash verifies at the device's login too.
    auto login = c.Post("/Dispositivos/Sesion", R"({"usuario":"jperez","password":"Clara1"})", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    c.set_bearer_token_auth(json::parse(login->body)["token"].get<std::string>());
    auto res = c.Get(("/UsuariosCamilleros?fechaModificacion=" + stamp).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.find("Clara1"), std::string::npos);
    // Devices holding the clear copy get the hash with their next read.
    const json changed = json::parse(res->body);
    ASSERT_EQ(changed.size(), 1u) << res->body;
    EXPECT_TRUE(verifies(changed[0]["password"], "clara1"));
}

} // namespace
