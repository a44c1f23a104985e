/*
 * Checks how a scenario judges the requests a service has received, using one fixed record of a
 * login and a logout. A pattern is a method, a path prefix and, optionally, a text to find in the
 * body; both checkers return nothing when the expectation holds and a message when it does not.
 * Counting looks at the whole record, while ordering looks only at the last matching writes. The
 * final test covers the step before these, turning the service's answer into such a record.
 */
#include "ScenarioService.h"

#include <gtest/gtest.h>

using scenario::checkRequestCount;
using scenario::checkWriteOrder;
using scenario::CountRange;
using scenario::ReceivedRequest;

namespace {

// A login followed by a logout with the shift ended, as the service records it.
const QList<ReceivedRequest> kReceived = {
    {"GET", "/checkConnection", ""},
    {"GET", "/Traslados?idUsuario=1&fechaModificacion=2020-01-01T00:00:00.000", ""},
    {"PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":true,"turnoActivo":true})"},
    {"PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":true,"turnoActivo":true,"fechaUltimoLogin":"x"})"},
    {"POST", "/UsuariosCamillerosObservaciones", R"({"evento":"LOGIN"})"},
    {"GET", "/checkConnection", ""},
    {"PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":false,"turnoActivo":true})"},
    {"PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":false,"turnoActivo":false})"},
    {"POST", "/UsuariosCamillerosObservaciones", R"({"evento":"LOGOUT"})"},
};

} // namespace

// The expected numbers are counted from kReceived, so adding a request there can change several
// rows here.
TEST(ScenarioService, CountsRequestsByMethodPathPrefixAndBody)
{
    // Both ends of a range are included, and a lower end of 0 lets a request that never came pass,
    // as with DELETE. The question mark is plain text, not a wildcard. "activo":false finds the
    // last two of the four PUTs; the quote before the name keeps it from matching turnoActivo.
    struct Case {
        const char *pattern;
        CountRange range;
        bool holds;
    } cases[] = {
        {"GET /checkConnection", {2, 2}, true},
        {"GET /checkConnection", {3, 5}, false},
        {"GET /Traslados?", {1, 1}, true},
        {"GET /Traslados?idUsuario=2", {0, 0}, true},
        {"PUT /UsuariosCamilleros/", {4, 4}, true},
        {"POST /UsuariosCamilleros", {2, 2}, true},      // the prefix also takes the observations
        {"PUT /UsuariosCamilleros/1 \"activo\":false", {2, 2}, true},
        {"POST /UsuariosCamillerosObservaciones LOGIN", {1, 1}, true},
        {"DELETE /UsuariosCamilleros/1", {0, 3}, true},
        {"PUT /Traslados", {1, 9}, false},
    };
    for (const auto &c : cases) {
        const auto failure = checkRequestCount(kReceived, c.pattern, c.range);
        EXPECT_EQ(!failure, c.holds) << c.pattern << ": " << failure.value_or(QString()).toStdString();
    }
    const auto failure = checkRequestCount(kReceived, "GET /checkConnection", {3, 5});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("received 2 request(s)")) << failure->toStdString();
    EXPECT_TRUE(failure->contains("expected 3 to 5")) << failure->toStdString();
}

// With N patterns, the writes that match any of them are gathered in order, and the last N must
// match the patterns one by one.
TEST(ScenarioService, OrderLooksAtTheLatestMatchingWritesOnly)
{
    const QString user = "PUT /UsuariosCamilleros/1";
    const QString login = "POST /UsuariosCamillerosObservaciones LOGIN";
    const QString logout = "POST /UsuariosCamillerosObservaciones LOGOUT";
    struct Case {
        QStringList patterns;
        bool holds;
    } cases[] = {
        {{user, user, login, user, user}, true},                      // every write these patterns match
        {{login, user, user}, true},
        {{user, user, login}, false},                                 // the later user writes count too
        {{user, user, logout}, true},
        {{login, "POST /UsuariosCamillerosObservaciones"}, true},
        {{user + " \"activo\":false,\"turnoActivo\":true", user + " \"turnoActivo\":false", logout}, true},
        {{user + " \"turnoActivo\":false", user + " \"activo\":false,\"turnoActivo\":true", logout}, false},
        {{user, user, user, user, logout, logout}, false},            // fewer matching writes than asked
        {{"GET /checkConnection"}, false},                            // reads are not writes
    };
    for (const auto &c : cases) {
        const auto failure = checkWriteOrder(kReceived, c.patterns);
        EXPECT_EQ(!failure, c.holds) << c.patterns.join(" | ").toStdString() << ": "
                                     << failure.value_or(QString()).toStdString();
    }
    // The matching writes are user, user, LOGIN, user, user. The last three begin with LOGIN where
    // a user write was asked, so the message names write 1, counted from 1 within those three.
    const auto failure = checkWriteOrder(kReceived, {user, user, login});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("write 1 is POST /UsuariosCamillerosObservaciones")) << failure->toStdString();
}

TEST(ScenarioService, ReadsTheRecordAndRefusesWhatIsNotOne)
{
    // One text serves all the calls, so each refusal must replace what it holds.
    QString why;
    const auto read = scenario::readReceivedRequests(R"([{"method":"PUT","path":"/Traslados/3","body":"{}"}])", &why);
    ASSERT_TRUE(read) << why.toStdString();
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->first().method, "PUT");
    EXPECT_EQ(read->first().path, "/Traslados/3");
    // An answer that is not JSON, such as a web page, is refused with a reason and is not taken
    // for an empty record, which would let a count of 0 pass.
    EXPECT_FALSE(scenario::readReceivedRequests("<html>busy</html>", &why));
    EXPECT_TRUE(why.contains("not a JSON list"));
    EXPECT_FALSE(scenario::fetchReceivedRequests(QString(), QString(), &why));
    EXPECT_TRUE(why.contains("--demo"));
}
