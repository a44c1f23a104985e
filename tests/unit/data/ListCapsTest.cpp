// Each list's cap against a large hospital's lists, and what the chains do with a list past it.

#include "DataTestSupport.h"
#include "LargeHospital.h"

#include "data/ListCaps.h"

#include <gtest/gtest.h>


using namespace datatest;

namespace {

// One list's figures beside its generator and reader, with the record type hidden so that one loop
// can run over different lists. capCase() fills the fields by position, so a field added or moved
// here has to move there too.
struct CapCase {
    const char *list;
    qint64 largeHospital;  // records
    qint64 cap;            // records
    qint64 capBytes;
    std::function<QByteArray(int count)> answer;
    // Returns false for a refused body and gives the reason through the second argument.
    std::function<bool(const QByteArray &, QString *)> read;
};

// The lambdas capture nothing, as the type R alone selects the generator and the reader. Of the
// list that readCapped() gives, just its presence is passed on.
template <class R>
CapCase capCase(const char *list)
{
    return {list,
            data::LargeHospital<R>::records,
            data::listCap<R>().records,
            data::listCap<R>().bytes,
            [](int count) { return largehospital::answer<R>(count); },
            [](const QByteArray &body, QString *why) { return data::readCapped<R>(body, why).has_value(); }};
}

// The first test covers just the lists named here, so another record type with a cap needs its own
// row.
std::vector<CapCase> capCases()
{
    using namespace records;
    return {capCase<Sitio>("Sitios"),
            capCase<UsuarioCamillero>("UsuariosCamilleros"),
            capCase<AccesorioCuidado>("AccesoriosCuidados"),
            capCase<MedioTransporte>("MediosTransportes"),
            capCase<Motivo>("Motivos"),
            capCase<TipoAccesorioCuidado>("TiposAccesoriosCuidados"),
            capCase<TipoSitio>("TiposSitios"),
            capCase<TipoUsuarioCamillero>("TiposUsuariosCamilleros"),
            capCase<TrasladoEstado>("TrasladosEstados"),
            capCase<TrasladoTipo>("TrasladosTipos"),
            capCase<Traslado>("Traslados"),
            capCase<Paciente>("Pacientes"),
            capCase<TrasladoAccesorioCuidado>("TrasladosAccesoriosCuidados"),
            capCase<TrasladoDestino>("TrasladosDestinos"),
            capCase<TrasladoObservacion>("TrasladosObservaciones"),
            capCase<Mensaje>("Mensajes")};
}

} // namespace

TEST(ListCaps, ALargeHospitalsListsClearTheirCapsByFourTimesAndNoMore)
{
    for (const CapCase &c : capCases()) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(c.cap, 4 * c.largeHospital);
        QString why;
        // Exactly as many records as the cap is still accepted; one more, further down, is
        // refused.
        const QByteArray four = c.answer(int(c.cap));
        EXPECT_TRUE(c.read(four, &why)) << why.toStdString();
        // The byte cap has to lie between the size of a full list and a tenth above it. If the
        // full list took 1000 bytes, caps from 1000 to 1099 would pass and 1100 would fail.
        // Changing the size of the generated records can therefore break this test without any cap
        // being touched.
        EXPECT_LE(four.size(), c.capBytes);
        EXPECT_GT(four.size() * 11 / 10, c.capBytes) << "a tenth more than four times is over the cap";
        EXPECT_FALSE(c.read(c.answer(int(c.cap) + 1), &why));
        EXPECT_EQ(why, QStringLiteral("more than %1 records").arg(c.cap));
    }
}

namespace {

// A synchronised device holding two sites, on a first full chain after the start.
struct CappedChain : ::testing::Test {
    CappedChain()
    {
        // The flag has to be in the storage before the chain runs: the test below expects the
        // action to run after a refused list because the device counts as synchronised.
        store::REGISTRO registro(&root.storage);
        registro.data.Sincronizado = true;
        registro.Save();
        for (qint32 id : {1, 2}) {
            root.buffer().Sitios.data.push_back(std::make_shared<Sitio>());
            root.buffer().Sitios.data.back()->idSitio = id;
        }
        // Saved as well as held in memory, because the test reloads the file to see that a refused
        // answer left it alone.
        root.buffer().Sitios.Save();
        // Copies the references, not the records, so comparing with this list later checks for the
        // same objects.
        held = root.buffer().Sitios.data;
    }
    // Runs the catalogue chain up to the sites, which get this answer.
    void answerSites(const QByteArray &body)
    {
        root.gdm.LoadReadData([&] { ++actions; });
        // The chain has one request open at a time, so the two lists ahead of the sites are
        // answered with empty ones first. A failed ASSERT leaves this helper but not the test that
        // called it.
        for (const char *step : {"/AccesoriosCuidados", "/MediosTransportes"}) {
            ASSERT_TRUE(root.http.pending().url.contains(QLatin1String(step)));
            root.http.replyStatus(200, "[]");
        }
        ASSERT_TRUE(root.http.pending().url.contains(u"/Sitios?"));
        // Copied before the reply, because answering takes the request out of the pending ones.
        sitesRequest = root.http.pending();
        root.http.replyStatus(200, body);
    }

    UnitRoot root;
    RefList<Sitio> held;
    platform::HttpRequest sitesRequest;
    int actions = 0;
};

} // namespace

TEST_F(CappedChain, AListPastItsCapIsRefusedWithALogLineAndTheCopyHeldStays)
{
    const QByteArray sites = largehospital::answer<Sitio>(data::listCap<Sitio>().records);
    // The first body is 40000 times an empty record and then one more, 40001 in all, but small in
    // bytes, so the count must refuse it. The second is one byte too long: with S as the size of
    // the full list, S - 1 after the chop, 1 for the comma, cap - S spaces and 1 for the bracket
    // make cap + 1.
    const struct {
        const char *what;
        QByteArray body;
        QString logged;
    } cases[] = {
        {"tiny records past the count", "[" + QByteArray("{},").repeated(data::listCap<Sitio>().records) + "{}]",
         QStringLiteral("unreadable answer from /Sitios?fechaModificacion=0001-01-01T00:00:00.000: more than 40000 records")},
        {"more bytes than the cap", sites.chopped(1) + "," + QByteArray(int(data::listCap<Sitio>().bytes) - sites.size(), ' ') + "]",
         QStringLiteral("is larger than %1 bytes and was not taken in").arg(data::listCap<Sitio>().bytes)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        root.log.clear();
        root.calls.clear();
        actions = 0;
        answerSites(c.body);
        EXPECT_EQ(sitesRequest.maxAnswerBytes, data::listCap<Sitio>().bytes) << "the client cuts it off as it comes";
        EXPECT_EQ(root.buffer().Sitios.data, held);
        EXPECT_TRUE(root.log.contains(c.logged)) << root.log.lines().join('\n').toStdString();
        EXPECT_EQ(root.http.pendingCount(), 0) << "the chain ends as at a failed read";
        EXPECT_EQ(actions, 1) << "a synchronised device goes on with the lists it holds";
        // Load() fills the list with new objects read from the file, so the held references are
        // put back afterwards; without them the next round's comparison would fail.
        root.buffer().Sitios.Load();
        EXPECT_EQ(root.buffer().Sitios.data.size(), 2u) << "the file holds the copy it held";
        root.buffer().Sitios.data = held;
    }
    // Four times a large hospital's sites is taken in.
    answerSites(sites);
    // The 40000 records of the answer join the two held, which gives 40002: none of them took the
    // place of site 1 or 2.
    EXPECT_EQ(root.buffer().Sitios.data.size(), size_t(data::listCap<Sitio>().records) + 2);
}
