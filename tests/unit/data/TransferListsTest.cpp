/*
 * Checks the lists a bearer sees: active and completed transfers, the destinations of a transfer
 * and its cancellation reasons. The fixture logs in one user and puts that user in the read
 * buffer, and the tests add transfers in a chosen order. What is checked is which records are kept
 * and how they are sorted, with ties left in buffer order.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace datatest;

namespace {

constexpr qint32 Me = 1;

// The current user is known by login.userId and must also be present in UsuariosCamilleros; the
// constructor sets up both, and NoCurrentUserGivesEmptyLists takes them away in turn.
struct TransferLists : ::testing::Test {
    TransferLists()
    {
        auto me = std::make_shared<UsuarioCamillero>();
        me->idUsuario = Me;
        root.buffer().UsuariosCamilleros.data = {me};
        root.login.userId = Me;
    }
    // Appends to the read buffer, so the order of the add calls is the order that ties must keep.
    Ref<Traslado> add(qint32 id, qint32 estado, DateTime fechaHora, qint32 bearer = Me)
    {
        auto t = std::make_shared<Traslado>();
        t->idTraslado = id;
        t->idEstado = estado;
        t->fechaHora = fechaHora;
        t->idUsuarioCamillero = bearer;
        root.buffer().Traslados.data.push_back(t);
        return t;
    }
    static std::vector<qint32> ids(const RefList<Traslado> &list)
    {
        std::vector<qint32> out;
        for (const auto &t : list)
            out.push_back(t->idTraslado);
        return out;
    }
    UnitRoot root; // now: 6 May 2024 10:00
};

TEST_F(TransferLists, ActiveKeepsEveryStateButTheClosedOnes)
{
    const std::set<qint32> closed{8, 9, 10, 11, 13};
    // One transfer for every state from 0 to 17, alike in time and bearer, so that only the state
    // can decide whether it is listed.
    for (qint32 estado = 0; estado <= 17; ++estado)
        add(100 + estado, estado, at(6, 9));
    std::set<qint32> active;
    for (const auto &t : root.gdm.getTrasladosActivosByFecha())
        active.insert(t->idEstado);
    for (qint32 estado = 0; estado <= 17; ++estado)
        EXPECT_EQ(active.count(estado), closed.count(estado) ? 0u : 1u) << "estado " << estado;
}

TEST_F(TransferLists, ActiveComesByStateDescendingThenEarliestFirstStably)
{
    add(1, 3, at(6, 11));
    add(2, 3, at(6, 9));
    add(3, 14, at(6, 12));
    add(4, 3, at(6, 9)); // ties with 2: keeps the read buffer's order
    add(5, 0, at(5, 8));
    add(6, 12, at(6, 7));
    add(7, 3, at(6, 9), /*bearer*/ 2);
    // States come as 14, 12, 3, 0. Within state 3 the two from 9:00 precede the one from 11:00.
    // Transfer 5 is the oldest but has the lowest state, so it is last; 7 belongs to another
    // bearer.
    EXPECT_EQ(ids(root.gdm.getTrasladosActivosByFecha()), (std::vector<qint32>{3, 6, 2, 4, 1, 5}));
}

TEST_F(TransferLists, CompletedHoldsTheLastTwoDaysNewestFirst)
{
    // Counts back from the clock's present, 6 May 10:00, so the limit of two days falls on 4 May
    // 10:00.
    const auto hoursAgo = [](double h) { return at(6, 10).addSeconds(-h * 3600); };
    add(1, 8, hoursAgo(47));
    add(2, 8, hoursAgo(49));
    add(3, 8, hoursAgo(48)); // exactly two days: not strictly later
    add(4, 10, hoursAgo(1));
    add(5, 11, hoursAgo(3));
    add(6, 9, hoursAgo(1));
    add(7, 13, hoursAgo(1));
    add(8, 11, hoursAgo(3));
    add(9, 8, hoursAgo(2), /*bearer*/ 2);
    add(10, 7, hoursAgo(1));
    // States 8, 10 and 11 count as completed; 9 and 13 are closed too, yet appear in neither list.
    // 5 and 8 share a time and keep their buffer order.
    EXPECT_EQ(ids(root.gdm.getTrasladosRealizadosByFecha()), (std::vector<qint32>{4, 5, 8, 1}));
}

TEST_F(TransferLists, NoCurrentUserGivesEmptyLists)
{
    // Both transfers belong to Me and would fill one list each if the user were known, so the
    // empty results come from the user alone.
    add(1, 3, at(6, 9));
    add(2, 8, at(6, 9));
    root.login.userId.reset();
    EXPECT_TRUE(root.gdm.getTrasladosActivosByFecha().empty());
    EXPECT_TRUE(root.gdm.getTrasladosRealizadosByFecha().empty());
    root.login.userId = 42; // not in the read buffer
    EXPECT_TRUE(root.gdm.getTrasladosActivosByFecha().empty());
}

TEST_F(TransferLists, DestinationsOfATransferByOrderStably)
{
    RefList<TrasladoDestino> all;
    for (auto [id, traslado, orden] : {std::tuple{1, 7, 2}, {2, 7, 1}, {3, 8, 0}, {4, 7, 2}, {5, 7, 0}}) {
        auto d = std::make_shared<TrasladoDestino>();
        d->id = id;
        d->idTraslado = traslado;
        d->orden = orden;
        all.push_back(d);
    }
    root.buffer().TrasladosDestinos.data = all;
    // The orders are 0, 1, 2, 2: destinations 1 and 4 tie and stay as they were in the buffer.
    // Destination 3 has order 0 but belongs to transfer 8.
    EXPECT_EQ(root.gdm.getTrasladosDestinosByIdTraslado(7), (RefList<TrasladoDestino>{all[4], all[1], all[0], all[3]}));
    EXPECT_TRUE(root.gdm.getTrasladosDestinosByIdTraslado(9).empty());
}

TEST_F(TransferLists, CancellationReasonsAreTheTransfersKind13Observations)
{
    RefList<TrasladoObservacion> all;
    for (auto [traslado, kind] : {std::pair{7, 13}, {7, 16}, {8, 13}, {7, 13}}) {
        auto o = std::make_shared<TrasladoObservacion>();
        o->idTraslado = traslado;
        o->idTipoObservacion = kind;
        all.push_back(o);
    }
    root.buffer().TrasladosObservaciones.data = all;
    // Transfer and kind must both match, which leaves the first and the last; the others fail on
    // kind 16 or on transfer 8.
    EXPECT_EQ(root.gdm.getRazonCancelacionByTraslado(7), (RefList<TrasladoObservacion>{all[0], all[3]}));
}

} // namespace
