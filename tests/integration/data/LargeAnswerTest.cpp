// Large answers through the real HTTP client and the catalogue chain, from a service of the
// test's own on a free loopback port that makes its answers as they are sent.

#include "LargeHospital.h"
#include "ListServer.h"
#include "LivePlatform.h"

#include "data/ListCaps.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace datatest;

namespace {

using LiveRoot = DataRoot<LivePlatform<>>;

QByteArray sites(qint64 first, qint64 n) { return largehospital::joined<Sitio>(first, n); }

} // namespace

// Runs the same load against one list past the cap and one exactly at it, and checks both the list
// in memory and the saved file.
TEST(LargeAnswer, SitesPastTheirCapAreRefusedAsTheyArriveAndFourTimesALargeHospitalAreTakenIn)
{
    const qint64 cap = data::listCap<Sitio>().records;
    // The first count works out at 183,960 records. The second is the cap itself, so it follows
    // when the cap is changed.
    const struct {
        const char *what;
        qint64 count;
        bool taken;
    } cases[] = {
        {"50 MB", (qint64(50) << 20) / 285, false},
        {"four times a large hospital", cap, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ListServer service;
        service.serve("/Sitios?", testsupport::ListServer::array(c.count, 1000, sites));
        QTemporaryDir dir;
        LiveRoot root(service.url(), service.url(), dir.path());
        {
            store::REGISTRO registro(&root.storage);
            registro.data.Sincronizado = true;
            registro.Save();
        }
        // One site is held in memory and saved before the load, so that a refused answer can be
        // seen to leave both copies alone.
        root.buffer().Sitios.data = {std::make_shared<Sitio>(largehospital::record<Sitio>(-1))};
        root.buffer().Sitios.Save();
        const auto held = root.buffer().Sitios.data;

        int actions = 0;
        root.gdm.LoadReadData([&] { ++actions; });
        // The callback is awaited in both cases: a refused list must still let the load finish,
        // and exactly one call is expected by then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return actions == 1; }, 60'000));
        if (c.taken) {
            // The extra one is the site held beforehand: the served records are added to it and do
            // not replace it.
            EXPECT_EQ(root.buffer().Sitios.data.size(), size_t(cap) + 1);
            EXPECT_TRUE(root.log.contains(QStringLiteral("OK: %1/UsuariosCamilleros?").arg(service.url())))
                << "the chain went on to its end";
            continue;
        }
        EXPECT_EQ(root.buffer().Sitios.data, held);
        EXPECT_TRUE(root.log.contains(QStringLiteral("ERROR: The answer from %1/Sitios?fechaModificacion=").arg(service.url())));
        EXPECT_TRUE(root.log.contains(QStringLiteral("is larger than %1 bytes").arg(data::listCap<Sitio>().bytes)))
            << root.log.lines().join('\n').toStdString();
        // Loading again replaces the list in memory with the file's content, so the size now
        // speaks for the file.
        root.buffer().Sitios.Load();
        EXPECT_EQ(root.buffer().Sitios.data.size(), 1u) << "the file holds the copy it held";
    }
}
