/*
 * Checks how a demo fixture, a JSON list of admin requests, becomes the bodies to send.
 * readDemoFixture parses the list against a given time, and fixtureBody then fills in one request
 * from the answers kept so far. Both give an empty result and a reason when they fail.
 */
#include "DemoFixture.h"

#include <gtest/gtest.h>

using app::readDemoFixture;

TEST(DemoFixture, RequestsInOrderWithTransferTimesFromNow)
{
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 0));
    QString why;
    const auto requests = readDemoFixture(R"([
        {"path": "/admin/catalogo/Sitios", "body": {"idSitio": 50, "nombre": "Sala"}},
        {"path": "/admin/traslados", "body": {"idUsuarioCamillero": 3, "enMinutos": 1.5}}
    ])", now, &why);
    ASSERT_TRUE(requests) << why.toStdString();
    ASSERT_EQ(requests->size(), 2);
    EXPECT_EQ((*requests)[0].path, u"/admin/catalogo/Sitios");
    QString none;
    EXPECT_EQ(app::fixtureBody((*requests)[0], {}, &none), R"({"idSitio":50,"nombre":"Sala"})");
    // The 1.5 minutes are 90 seconds, so 10:00:00 becomes 10:01:30, and fechaHora replaces
    // enMinutos. QJsonObject sorts its keys, which puts fechaHora first.
    EXPECT_EQ(app::fixtureBody((*requests)[1], {}, &none), R"({"fechaHora":"2024-05-06T10:01:30","idUsuarioCamillero":3})");
}

// A new bearer's id, given by the service, reaches the transfers assigned to it.
TEST(DemoFixture, ALaterBodyTakesAFieldOfAnAnswerKeptBefore)
{
    QString why;
    const auto requests = readDemoFixture(R"([
        {"path": "/admin/usuarios", "body": {"usuario": "mrios"}, "as": "bearer"},
        {"path": "/admin/traslados", "body": {"idUsuarioCamillero": "@bearer.idUsuario", "numeroAdmision": "ADM-1"}},
        {"path": "/admin/traslados", "body": {"idUsuarioCamillero": "@nadie.idUsuario"}}
    ])", QDateTime(), &why);
    ASSERT_TRUE(requests);
    EXPECT_EQ((*requests)[0].as, u"bearer");
    // Answers are keyed by the name in "as". The 17 replaces the whole "@bearer.idUsuario" string
    // and stays a number.
    const QHash<QString, QJsonObject> answers{{"bearer", QJsonObject{{"idUsuario", 17}, {"usuario", "mrios"}}}};
    EXPECT_EQ(app::fixtureBody((*requests)[1], answers, &why), R"({"idUsuarioCamillero":17,"numeroAdmision":"ADM-1"})");
    EXPECT_FALSE(app::fixtureBody((*requests)[2], answers, &why));
    EXPECT_TRUE(why.contains(u"@nadie.idUsuario"));
}

TEST(DemoFixture, AnythingElseIsRefusedWithWhy)
{
    for (const char *bad : {"", "{}", "[1]", R"([{"path": "/Traslados", "body": {}}])", R"([{"path": "/admin/x"}])"}) {
        // Fresh for each input, so a reason left from the one before cannot satisfy the check.
        QString why;
        EXPECT_FALSE(readDemoFixture(bad, QDateTime(), &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
}
