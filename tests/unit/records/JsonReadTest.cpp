/*
 * Feeds JSON texts to the records reader and compares what comes out: typed records for texts it
 * accepts, a reason for those it refuses. The same rules are seen through three entry points, read
 * for one object, readList for a bare list and readData for a list inside a container object. Key
 * case, unknown keys and missing keys are tolerated; a value of the wrong kind makes the whole
 * text fail, and the caller gets no partial list.
 */
#include "RecordsTestSupport.h"
#include "records/Json.h"
#include "records/SameRecord.h"

#include <gtest/gtest.h>

using namespace records;
using Kind = DateTime::Kind;

namespace {

TEST(JsonRead, MatchesKeysWithoutRegardToCase)
{
    for (const char *key : {"idTIpoSitio", "idTipoSitio", "IDTIPOSITIO", "idtiposition_not"}) {
        const auto sitio = json::read<Sitio>(QByteArray("{\"") + key + "\":7,\"NOMBRE\":\"Rayos\"}");
        ASSERT_TRUE(sitio) << key;
        EXPECT_EQ(sitio->nombre, QStringLiteral("Rayos"));
        // The last key has 16 characters and begins with the field's 11 letters in lower case, so
        // a prefix match would store 7. The whole key has to match, so the field keeps its default
        // 0.
        EXPECT_EQ(sitio->idTIpoSitio, std::string_view(key).size() == 11 ? 7 : 0) << key;
    }
}

TEST(JsonRead, IgnoresUnknownKeysAndKeepsDefaultsForMissingOnes)
{
    QString error;
    // The idEstado of 99 sits inside an unknown object and must not leak into the record. Skipping
    // has to step over nested lists and objects whole, which the comparison with a record holding
    // only idTraslado 4 checks.
    const auto list = json::readList<Traslado>(
        R"([{"idTraslado":4,"nuevaColumna":{"a":[1,{"b":null}],"idEstado":99},"extra":[[],[{}]],"z":1.5},)"
        R"( {"idEstado":3, "observacion":"x", "otro":"y"}])",
        &error);
    ASSERT_TRUE(list) << error.toStdString();
    ASSERT_EQ(list->size(), 2u);
    Traslado first;
    first.idTraslado = 4;
    EXPECT_TRUE(sameRecord(*list->at(0), first));
    EXPECT_EQ(list->at(1)->idEstado, 3);
    EXPECT_EQ(list->at(1)->observacion, QStringLiteral("x"));
    EXPECT_EQ(list->at(1)->fechaHora, DateTime());
}

TEST(JsonRead, AcceptsNullOnlyForTextOptionalIntAndOptionalDateTime)
{
    QString error;
    // A null leaves the optional without a value, while "" gives one that holds an empty text; the
    // two must stay distinct.
    const auto u = json::read<UsuarioCamillero>(
        R"({"usuario":null,"fechaCreacion":null,"fechaUltimoLogin":"2024-01-02T03:04:05","nombre":""})", &error);
    ASSERT_TRUE(u) << error.toStdString();
    EXPECT_FALSE(u->usuario);
    EXPECT_FALSE(u->fechaCreacion);
    EXPECT_EQ(u->fechaUltimoLogin, DateTime::fromParts(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(u->nombre, QString()); // empty text, not none
    EXPECT_TRUE(u->nombre.has_value());

    const auto t = json::read<Traslado>(R"({"idTipoTraslado":null,"idSitioActual":12,"idMedioTransporte":null})");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->idTipoTraslado);
    EXPECT_EQ(t->idSitioActual, 12);

    const auto reg = json::read<RegistroDispositivo>(R"({"recordar":true,"usuario":{"USUARIO":"ana","activo":true}})");
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->Recordar);
    ASSERT_TRUE(reg->Usuario);
    EXPECT_EQ(reg->Usuario->usuario, QStringLiteral("ana"));
    EXPECT_TRUE(reg->Usuario->activo);
    // A nested record given as null is accepted too and leaves Usuario unset.
    EXPECT_FALSE(json::read<RegistroDispositivo>(R"({"Usuario":null})")->Usuario);
}

TEST(JsonRead, AnyValueThatDoesNotConvertFailsTheWholeText)
{
    // Each expected error is only the start of the message, since the loop compares with
    // startsWith. An int32 ends at 2147483647 and -2147483648, so the two range cases lie one step
    // outside. In the first case a good record precedes the bad one and the list is still refused.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {R"([{"idEstado":1},{"idEstado":null}])", "idEstado: null for an int32 (record 2)"},
        {R"([{"idEstado":1.0}])", "idEstado: a float (1.0) for an int32"},
        {R"([{"idEstado":2147483648}])", "idEstado: 2147483648 out of range for an int32"},
        {R"([{"idEstado":-2147483649}])", "idEstado: -2147483649 out of range for an int32"},
        {R"([{"idEstado":"3"}])", "idEstado: a string for an int32"},
        {R"([{"idEstado":true}])", "idEstado: a bool for an int32"},
        {R"([{"idaYVuelta":null}])", "idaYVuelta: null for a bool"},
        {R"([{"idaYVuelta":1}])", "idaYVuelta: an integer for a bool"},
        {R"([{"fechaHora":null}])", "fechaHora: null for a date-time"},
        {R"([{"fechaHora":"2024-02-30T00:00:00"}])", "fechaHora: malformed date-time \"2024-02-30T00:00:00\""},
        {R"([{"idSitioActual":"x"}])", "idSitioActual: a string for an optional int32"},
        {R"([{"observacion":5}])", "observacion: an integer for a text"},
        {R"([{"observacion":["a"]}])", "observacion: a list for a text"},
        {R"([{"idEstado":{}}])", "idEstado: an object for an int32"},
        {R"([{"idEstado":1},3])", "record 2: an integer where an object was expected"},
        {R"([[]])", "record 1: a list where an object was expected"},
        {R"({"idEstado":1})", "an object where a list was expected"},
        {R"("text")", "a string where a list was expected"},
        {R"([{"idEstado":1})", "malformed JSON"},
        {"", "malformed JSON"},
        {R"([{"idEstado":1}] x)", "malformed JSON"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(json::readList<Traslado>(c.text, &error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.text << " gave: " << error.toStdString();
    }

    // A single object has no record number to report, and an error inside a nested record names
    // the inner key alone, without Usuario in front.
    QString error;
    EXPECT_FALSE(json::read<Traslado>("[]", &error));
    EXPECT_EQ(error, "a list where an object was expected");
    EXPECT_FALSE(json::read<RegistroDispositivo>(R"({"Usuario":{"idUsuario":null}})", &error));
    EXPECT_EQ(error, "idUsuario: null for an int32");
    EXPECT_FALSE(json::read<RegistroDispositivo>(R"({"Usuario":3})", &error));
    EXPECT_EQ(error, "Usuario: an integer for an object");
}

TEST(JsonRead, ReadsTheContainerForm)
{
    QString error;
    auto list = json::readData<Motivo>(R"({"Data":[{"idMotivo":1,"clase":"P"}],"total":1})", &error);
    ASSERT_TRUE(list) << error.toStdString();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->at(0)->clase, QStringLiteral("P"));

    // A container without the list reads as an empty list, but a list given as null or as another
    // kind fails, and so does a bare list with no container.
    list = json::readData<Motivo>("{}");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());

    EXPECT_FALSE(json::readData<Motivo>(R"({"data":null})", &error));
    EXPECT_EQ(error, "data: null for a list");
    EXPECT_FALSE(json::readData<Motivo>(R"({"data":{}})", &error));
    EXPECT_EQ(error, "data: an object for a list");
    EXPECT_FALSE(json::readData<Motivo>(R"([])", &error));
}

TEST(JsonRead, AListCanBeHeldToANumberOfRecordsAndToKeysEachMustHold)
{
    // A maxRecords of 0 sets no limit. A required key counts as held by being there, whatever its
    // case and even with the value 0, as idEstado has in the first case. In the second, the third
    // record breaks the limit and lacks both keys, and the limit is what gets reported.
    const struct {
        const char *text;
        qint64 maxRecords;
        std::optional<QString> error; // none: read
    } cases[] = {
        {R"([{"idTraslado":1,"IDESTADO":2},{"idEstado":0,"idTraslado":3}])", 2, std::nullopt},
        {R"([{"idTraslado":1,"idEstado":2},{"idTraslado":3,"idEstado":0},{}])", 2, QStringLiteral("more than 2 records")},
        {R"([{"idTraslado":1,"idEstado":2},{"idTraslado":3}])", 0, QStringLiteral("record 2: no value for \"idEstado\"")},
        {R"([{"idTraslado":1,"idEstado":2,"observacion":null,"x":{"idEstado":1}},{"idEstado":2}])", 0,
         QStringLiteral("record 2: no value for \"idTraslado\"")},
        {R"([{"idTraslado":1,"idEstado":2,"numeroAdmision":null}])", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto list = json::readList<Traslado>(c.text, &error, c.maxRecords, {"idTraslado", "idEstado"});
        EXPECT_EQ(list.has_value(), !c.error);
        if (c.error) {
            EXPECT_EQ(error, *c.error);
        }
    }
    // A text field given as null holds no value either.
    QString error;
    EXPECT_FALSE(json::readList<Traslado>(R"([{"numeroAdmision":null}])", &error, 0, {"numeroAdmision"}));
    EXPECT_EQ(error, QStringLiteral("record 1: no value for \"numeroAdmision\""));
    // Asked to, the reader keeps such records, with their defaults, and tells which they are.
    std::vector<qint64> incomplete;
    // The indexes count from 0, unlike the record numbers in the messages: index 0 lacks
    // idTraslado and index 2 lacks idEstado, giving {0, 2}.
    const auto kept = json::readList<Traslado>(R"([{"idEstado":2},{"idTraslado":3,"idEstado":1},{"idTraslado":4}])",
                                               &error, 0, {"idTraslado", "idEstado"}, &incomplete);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 3u);
    EXPECT_EQ(incomplete, (std::vector<qint64>{0, 2}));
}

} // namespace
