// The schema migrates forward: a database made by an earlier version of the service comes up
// to the last version at start with its rows kept; one made by a later version is not touched.

#include "ServiceTestSupport.h"

#include "service/Hospital.h"
#include "service/Schema.h"

namespace {

using namespace servicetest;

// The statements the list held before the database kept its version: the record tables alone
// (the first versions), and everything up to the device tokens and the departures table.
constexpr size_t RecordTablesOnly = 18;
constexpr size_t BeforeVersions = 41;

void makeEarlierDatabase(const QString &location, size_t statements)
{
    auto db = service::Database::open(location);
    const auto &list = service::schemaStatements();
    ASSERT_LE(statements, list.size());
    for (size_t i = 0; i < statements; ++i)
        db->exec(service::schemaStatementFor(db->engine(), list[i]));
    records::UsuarioCamillero bearer;
    bearer.idUsuario = 1;
    bearer.usuario = QStringLiteral("jperez");
    bearer.password = QStringLiteral("Camilla1"); // still in the clear, as the first versions kept it
    bearer.nombre = QStringLiteral("Juan");
    bearer.activo = bearer.turnoActivo = true;
    bearer.idTipoUsuario = 2;
    bearer.fechaModificacion = ServiceHarness::pinnedNow();
    service::saveRecord(*db, bearer);
    records::Mensaje message;
    message.fechaHora = ServiceHarness::pinnedNow();
    message.mensaje = QStringLiteral("Antes de la migración");
    message.idUsuarioOrigen = 16;
    message.idUsuarioDestino = 1;
    message.tipo = QStringLiteral("C");
    service::saveRecord(*db, message);
}

class Migration : public testing::TestWithParam<size_t> {};

TEST_P(Migration, ADatabaseOfAnEarlierVersionComesUpToTheLastWithItsRows)
{
    testsupport::TestDatabase place;
    makeEarlierDatabase(place.location(), GetParam());
    service::Server server(place.location(), [] { return ServiceHarness::pinnedNow(); });
    const int port = server.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(service::schemaVersion(server.hospital()->database()), int(service::schemaStatements().size()));

    httplib::Client c("127.0.0.1", port);
    const auto login = c.Post("/Dispositivos/Sesion", R"({"usuario":"jperez","password":"camilla1"})", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    c.set_bearer_token_auth(json::parse(login->body)["token"].get<std::string>());
    const auto messages = c.Get(("/Mensajes?idUsuario=1&fechaModificacion=" + Epoch).c_str());
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->status, 200);
    EXPECT_NE(messages->body.find("Antes de la migración"), std::string::npos) << messages->body;
    // Not seeded over: the bearer it held is the only one.
    EXPECT_EQ(server.hospital()->database().scalar("SELECT COUNT(*) FROM UsuariosCamilleros"), 1);

    // A second start finds nothing left to do.
    server.stop();
    ASSERT_GT(server.start(), 0);
    service::Hospital again(place.location());
    EXPECT_EQ(service::schemaVersion(again.database()), int(service::schemaStatements().size()));
}

INSTANTIATE_TEST_SUITE_P(Schema, Migration, testing::Values(RecordTablesOnly, BeforeVersions),
                         [](const auto &info) { return "made_by_" + std::to_string(info.param) + "_statements"; });

TEST(Schema, ADatabaseOfALaterVersionIsNotOpened)
{
    testsupport::TestDatabase place;
    {
        service::Hospital current(place.location());
        current.database().exec("UPDATE VersionEsquema SET version = version + 1");
    }
    service::Server server(place.location());
    EXPECT_EQ(server.start(), -1);
}

} // namespace
