/*
 * Checks the text written for records, character by character where the form matters, and then
 * that each record type reads back as it was. Every declared key is written, in order and with its
 * declared spelling, even when the field was never set. Lists are written either bare or inside an
 * object under "data", which are the forms that the matching read functions take.
 */
#include "RecordsTestSupport.h"
#include "records/Json.h"
#include "records/SameRecord.h"

#include <gtest/gtest.h>

using namespace records;
using Kind = DateTime::Kind;

namespace {

constexpr int WestThreeHours = -3 * 3600;

TEST(JsonWrite, WritesEveryKeyInDeclaredOrderWithNullForAbsentValues)
{
    fixtures::FixedLocalOffset offset(WestThreeHours);
    // The fields left unset show both kinds of absence: an optional one is written as null, while
    // a plain date-time that was never set is written as the first moment of year 1.
    Traslado t;
    t.idTraslado = 5;
    t.fechaHora = DateTime::fromParts(2024, 5, 6, 10, 20, 30, 1'500'000, Kind::Local);
    t.idUsuarioConsola = -1;
    // The largest int32, which must come out with all its digits.
    t.idUsuarioCamillero = 2'147'483'647;
    t.numeroAdmision = QStringLiteral("A12");
    t.idSitioOrigen = 3;
    t.idMedioTransporte = 4;
    t.idaYVuelta = true;
    t.idEstado = 17;
    t.fechaModificacion = DateTime::fromParts(2024, 5, 6, 13, 20, 30, 0, Kind::Utc);
    EXPECT_EQ(json::write(t).toStdString(),
              R"({"idTraslado":5,"fechaHora":"2024-05-06T10:20:30.15-03:00","idUsuarioConsola":-1,)"
              R"("idUsuarioCamillero":2147483647,"idTipoTraslado":null,"numeroAdmision":"A12","observacion":null,)"
              R"("idSitioOrigen":3,"idSitioActual":null,"idMedioTransporte":4,"idaYVuelta":true,"idEstado":17,)"
              R"("fechaCreacion":"0001-01-01T00:00:00","fechaModificacion":"2024-05-06T13:20:30Z"})");

    Sitio s;
    s.idTIpoSitio = 9;
    EXPECT_EQ(json::write(s).toStdString(),
              R"({"idSitio":0,"codigo":null,"nombre":null,"idTIpoSitio":9,"requiereValidacion":false,)"
              R"("cantidadPacientes":0,"fechaCreacion":"0001-01-01T00:00:00","fechaModificacion":"0001-01-01T00:00:00"})");
}

TEST(JsonWrite, EscapesTextTheStandardWayAndKeepsOtherCharacters)
{
    const struct {
        QString text;
        const char *json;
    } cases[] = {
        {QString(), "null"},
        {QStringLiteral(""), R"("")"},
        {QStringLiteral("a\"b\\c/d"), R"("a\"b\\c/d")"},
        {QStringLiteral("\n\t\r\b\f"), R"("\n\t\r\b\f")"},
        {QString(QChar(1)) + QChar(0x1f), R"("\u0001\u001f")"},
        {QStringLiteral("ñandú ☺ 😀"), "\"ñandú ☺ 😀\""},
    };
    for (const auto &c : cases) {
        TrasladoTipo tipo;
        // A null QString marks the row where nombre stays unset, so that null and the empty text
        // are tested as different values.
        if (!c.text.isNull())
            tipo.nombre = c.text;
        const QByteArray text = json::write(tipo);
        EXPECT_EQ(text.toStdString(), std::string(R"({"id":0,"nombre":)") + c.json + R"(,"color":null})");
        const auto back = json::read<TrasladoTipo>(text);
        ASSERT_TRUE(back) << c.json;
        EXPECT_EQ(back->nombre, tipo.nombre) << c.json;
    }
}

TEST(JsonWrite, WritesNestedRecordsListsAndContainers)
{
    RegistroDispositivo reg;
    EXPECT_EQ(json::write(reg), R"({"Sincronizado":false,"Recordar":false,"Usuario":null})");
    reg.Usuario = std::make_shared<UsuarioCamillero>();
    reg.Usuario->usuario = QStringLiteral("ana");
    // Only the two ends are compared, enough to show that the nested object stands in its place
    // and is closed before the outer one.
    EXPECT_TRUE(json::write(reg).startsWith(R"({"Sincronizado":false,"Recordar":false,"Usuario":{"idUsuario":0,)"
                                            R"("tipoUsuario":null,"usuario":"ana",)"));
    EXPECT_TRUE(json::write(reg).endsWith(R"("fechaUltimoLogin":null}})"));

    RefList<TrasladoPausa> pauses{std::make_shared<TrasladoPausa>(), std::make_shared<TrasladoPausa>()};
    // Changing only the second record makes a swapped order or a repeated element visible.
    pauses[1]->idEstado = 4;
    EXPECT_EQ(json::writeList(pauses), R"([{"id":0,"idTraslado":0,"idEstado":0},{"id":0,"idTraslado":0,"idEstado":4}])");
    EXPECT_EQ(json::writeData(pauses), R"({"data":[{"id":0,"idTraslado":0,"idEstado":0},{"id":0,"idTraslado":0,"idEstado":4}]})");
    EXPECT_EQ(json::writeList(RefList<Sitio>{}), "[]");
    EXPECT_EQ(json::writeData(RefList<Sitio>{}), R"({"data":[]})");
}

template <class R>
class JsonRoundTrip : public ::testing::Test {};
// The test below runs once for each type in this list, so a new record type is covered by adding
// it there.
TYPED_TEST_SUITE(JsonRoundTrip, fixtures::AllRecordTypes);

TYPED_TEST(JsonRoundTrip, ReadsBackWhatItWrites)
{
    // Local date-times are written with an offset and converted back on reading, so the offset
    // must be the same for both.
    fixtures::FixedLocalOffset offset(WestThreeHours);
    const auto a = std::make_shared<TypeParam>(fixtures::filledRecord<TypeParam>(1));
    const auto b = std::make_shared<TypeParam>(fixtures::filledRecord<TypeParam>(2));
    const auto single = json::read<TypeParam>(json::write(*a));
    ASSERT_TRUE(single);
    EXPECT_TRUE(sameRecord(*single, *a)) << json::write(*a).toStdString() << "\n" << json::write(*single).toStdString();
    // These two lines guard the others: if sameRecord() accepted everything, or the filled records
    // held only defaults, the round trip would prove nothing.
    EXPECT_FALSE(sameRecord(*a, *b));
    EXPECT_FALSE(sameRecord(*a, TypeParam{}));

    QString error;
    // The same pointer is put in twice, to check that the reader makes a new object for each
    // element.
    const auto list = json::readData<TypeParam>(json::writeData(RefList<TypeParam>{a, b, a}), &error);
    ASSERT_TRUE(list) << error.toStdString();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_TRUE(sameRecord(*list->at(0), *a) && sameRecord(*list->at(1), *b) && sameRecord(*list->at(2), *a));
    EXPECT_NE(list->at(0), list->at(2)); // separate objects
}

} // namespace
