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
    EXPECT_EQ((*requests)[0].body, R"({"idSitio":50,"nombre":"Sala"})");
    EXPECT_EQ((*requests)[1].body, R"({"fechaHora":"2024-05-06T10:01:30","idUsuarioCamillero":3})");
}

TEST(DemoFixture, AnythingElseIsRefusedWithWhy)
{
    for (const char *bad : {"", "{}", "[1]", R"([{"path": "/Traslados", "body": {}}])", R"([{"path": "/admin/x"}])"}) {
        QString why;
        EXPECT_FALSE(readDemoFixture(bad, QDateTime(), &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
}
