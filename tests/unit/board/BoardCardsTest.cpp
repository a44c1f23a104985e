// The board's rebuild: which transfers get which card, what the board learns from them, what each
// card shows and what its buttons are bound to.
#include "BoardTestSupport.h"

#include "ui/board/BoardColors.h"
#include "ui/board/BoardSprites.h"
#include "ui/board/BoardTabs.h"
#include "ui/kit/ContainerModel.h"
#include "ui/kit/Image.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// The same seeded board as for the actions, but looked at card by card. The helpers address a card
// by its place in the drawn list, which is neither the transfer's id nor, when some transfers get
// no card, its position among the transfers.
struct BoardCards : ::testing::Test {
    BoardCards()
    {
        root.seedHospital();
        root.menu.init();
        root.clearWrites();
        root.calls.clear();
    }
    QString text(int card, const char *path) const
    {
        return root.text(QStringLiteral("MenuManagement/pnlContent/%1/%2").arg(card).arg(QLatin1String(path)));
    }
    kit::Button *button(int card, const char *path) const
    {
        return root.registry.get<kit::Button>(QStringLiteral("MenuManagement/pnlContent/%1/%2").arg(card).arg(QLatin1String(path)));
    }
    kit::Image *image(int card, const char *path) const
    {
        return root.registry.get<kit::Image>(QStringLiteral("MenuManagement/pnlContent/%1/%2").arg(card).arg(QLatin1String(path)));
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

TEST_F(BoardCards, KindsInListOrderWithTheStartCardOnTheFirstDue)
{
    root.addTraslado(1, 0, 16);
    root.addTraslado(2, 17, -30);  // postponed, listed first: it takes no place in the start order
    root.addTraslado(3, 0, -45);   // past due counts as due now
    root.addTraslado(4, 0, 15 + 59 / 60.0);
    root.addTraslado(6, 8, -60);   // completed: not on this tab
    root.menu.populateGrid();
    EXPECT_EQ(root.cardKinds(), (QStringList{"P", "S", "I", "FH"}));
    EXPECT_EQ(root.menu.cards().startCard()->idTraslado, 3);
    EXPECT_FALSE(button(1, "pnlDestino/btnDestinos")->shown()) << "one destination";
    EXPECT_FALSE(root.menu.trasladoEnCurso());
    EXPECT_EQ(root.menu.cards().list().at(0)->name(), u"prefabTraslado");
    EXPECT_EQ(root.menu.cards().list().at(1)->name(), u"prefabTrasladoInicial");
    EXPECT_EQ(root.menu.cards().list().at(2)->name(), u"prefabTrasladoInactivo");
    EXPECT_EQ(root.menu.cards().list().at(3)->name(), u"prefabTrasladoFueraHorario");
    EXPECT_TRUE(root.calls.isEmpty()) << "no step screen without a transfer in progress";
    EXPECT_TRUE(root.writes().empty());

    // A later state-1 transfer listed before a state-0 one due now takes the first place: no start
    // card, and the one that had it keeps it until the next start card.
    root.gdm.getReadBuffer().Traslados.data.clear();
    root.addTraslado(7, 0, 5);
    root.addTraslado(8, 1, 20);
    root.menu.populateGrid();
    // Transfer 8 is first but 20 minutes away, so it gets FH; transfer 7 is due but second, so it
    // gets I. Being first and being due are both needed for a start card.
    EXPECT_EQ(root.cardKinds(), (QStringList{"FH", "I"}));
    // Transfer 3 has left the buffer, yet `startCard()` still gives it. A result from here is no
    // proof that such a card is on the list.
    EXPECT_EQ(root.menu.cards().startCard()->idTraslado, 3);
}

// Transfer 2 is due later than transfer 1 but is in progress, so it is listed first. The rebuild
// alone, without a press, prepares the step screen, marks the bearer busy and fills the reason
// panels.
TEST_F(BoardCards, TransferInProgressPreparesTheStepScreenAndMakesTheBearerBusy)
{
    root.addTraslado(1, 0, 5);
    root.addTraslado(2, 3, 30, {2, 3});
    root.menu.populateGrid();
    EXPECT_EQ(root.cardKinds(), (QStringList{"A", "I"})) << "in progress takes the start order's first place";
    ASSERT_TRUE(root.menu.trasladoEnCurso());
    EXPECT_EQ(root.menu.trasladoEnCurso()->idTraslado, 2);
    EXPECT_TRUE(button(0, "pnlDestino/btnDestinos")->shown()) << "its two destinations";
    // With 1 the step screen is only prepared; the press on continue further down records 0, which
    // opens it.
    EXPECT_EQ(root.calls, QStringList{"PasosManagement.init 1"});
    EXPECT_EQ(root.text("MenuManagement/lblEstadoCamillero"), u"OCUPADO");
    ASSERT_EQ(root.writes().size(), 1u);
    EXPECT_FALSE(root.writes()[0].payload[u"activo"].toBool());
    // Both reason panels already show it.
    for (const char *panel : {"pnlPausar", "pnlCancelar"})
        EXPECT_EQ(root.text(QStringLiteral("MenuManagement/%1/Traslado/pnlDestino/lblDestino").arg(QLatin1String(panel))),
                  u"RADIOLOGÍA");

    // Its buttons: cancel, postpone and continue; start is not on this card.
    EXPECT_TRUE(button(0, "btnCancelar")->isBoundTo("MenuManagement.btnCancelarTraslado", "2"));
    EXPECT_TRUE(button(0, "btnPausar")->isBoundTo("MenuManagement.btnPausarTraslado", "2"));
    EXPECT_TRUE(button(0, "btnContinuar")->isBoundTo("MenuManagement.onBtnContinuar"));
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/0/btnComenzar"));
    // The other card waits: nothing to press.
    for (const char *path : {"btnCancelar", "btnPausar", "btnComenzar"}) {
        // The buttons are on the card but bound to nothing, and a click on such a button reports
        // false.
        EXPECT_TRUE(button(1, path)->handler().isEmpty()) << path;
        EXPECT_FALSE(button(1, path)->click()) << path;
    }

    ASSERT_TRUE(button(0, "btnContinuar")->click());
    EXPECT_EQ(root.calls.last(), u"PasosManagement.init 0");
    EXPECT_TRUE(root.menu.refresh().running()) << "the refresh goes on over the step screen";
}

// Two cards that differ in nearly every optional part are read side by side: a postponed one for a
// nameless patient with one destination, and an urgent start card with observation, accessories
// and three destinations.
TEST_F(BoardCards, CardsOfEachKindShowTheirButtonsAndColours)
{
    auto urgent = root.addTraslado(1, 0, 5, {2, 3, 4});
    // The urgent colour of the time panel hangs on this text: a later test replaces it while the
    // type stays 1, and the colour goes. The word URGENTE in the band comes from the type.
    urgent->observacion = QStringLiteral("(*) oxígeno");
    urgent->idTipoTraslado = 1;
    urgent->idMedioTransporte = 2;
    urgent->idaYVuelta = true;
    root.addAccesorios(1, {1, 2, 3, 4});
    auto paused = root.addTraslado(2, 17, -10, {2}, QStringLiteral("ADM-A"));
    paused->idTipoTraslado = 2;
    root.menu.populateGrid();
    ASSERT_EQ(root.cardKinds(), (QStringList{"P", "S"}));

    // The postponed card: its look and its resume button; continue greyed without an action.
    EXPECT_EQ(image(0, "Image")->color(), BoardColors::colorPausado);
    EXPECT_EQ(image(0, "btnPausar/Image")->sprite(), BoardSprites::spriteReanudar);
    EXPECT_EQ(text(0, "btnPausar/Text"), u"REANUDAR");
    // The button that postpones on other cards resumes on this one: same element, with another
    // handler, sprite and caption.
    EXPECT_TRUE(button(0, "btnPausar")->isBoundTo("MenuManagement.btnReanudarTraslado", "2"));
    EXPECT_TRUE(button(0, "btnCancelar")->isBoundTo("MenuManagement.btnCancelarTraslado", "2"));
    EXPECT_EQ(image(0, "btnContinuar/Image")->color(), BoardColors::colorDeshabilitado);
    EXPECT_TRUE(button(0, "btnContinuar")->handler().isEmpty());
    EXPECT_EQ(text(0, "pnlColorTraslado/lblTipoTraslado"), u"PROGRAMADO");
    // The colour comes from the record of the transfer's type, not from a constant of the board.
    EXPECT_EQ(root.registry.get<kit::Label>(u"MenuManagement/pnlContent/0/pnlColorTraslado/lblTipoTraslado")->color(),
              QColor(0x15, 0x65, 0xC0));
    EXPECT_EQ(image(0, "imgSexo")->sprite(), BoardSprites::spriteAnonimo);
    EXPECT_EQ(image(0, "imgSexo")->color(), BoardColors::colorNeutro);
    EXPECT_EQ(text(0, "lblPaciente"), u"NN");
    EXPECT_EQ(text(0, "lblEdadDocumento"), u"");
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/0/Button")) << "no observation";
    // No colour is set at all, so the template's own shows; only the urgent card is given one
    // here.
    EXPECT_FALSE(image(0, "pnlProgramacion/pnlContent")->hasColor());
    EXPECT_EQ(text(0, "pnlDestino/imgTitle/Title"), u"Destino");
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/0/pnlDestino/btnDestinos"));
    EXPECT_TRUE(root.shown("MenuManagement/pnlContent/0/pnlDestino/btnDestinosDisable"));

    // The start card: urgent, three destinations, round trip, four accessories.
    EXPECT_EQ(image(1, "pnlProgramacion/pnlContent")->color(), BoardColors::colorUrgente);
    EXPECT_EQ(text(1, "pnlProgramacion/lblFecha"), u"06/05");
    EXPECT_EQ(text(1, "pnlProgramacion/lblHora"), u"10:05");
    EXPECT_EQ(text(1, "pnlColorTraslado/lblTipoTraslado"), u"URGENTE");
    EXPECT_EQ(text(1, "pnlTipoTraslado/lblTipoTraslado"), u"SI");
    EXPECT_EQ(text(1, "pnlMedioTransporte/lblMedioTransporte"), u"CAMILLA 02");
    EXPECT_EQ(text(1, "lblPaciente"), u"GARCÍA, MARÍA");
    EXPECT_EQ(text(1, "lblEdadDocumento"), u"68 años - DNI: 14567890");
    EXPECT_EQ(image(1, "imgSexo")->sprite(), BoardSprites::spriteFemenino);
    EXPECT_EQ(image(1, "imgSexo")->color(), BoardColors::colorFemenino);
    EXPECT_EQ(text(1, "pnlOrigen/lblOrigen"), u"HABITACIÓN 101");
    EXPECT_EQ(text(1, "pnlDestino/lblDestino"), u"RADIOLOGÍA");
    EXPECT_EQ(text(1, "pnlDestino/imgTitle/Title"), u"Próximo destino");
    // The first label takes three accessories and the second the rest. With four, the second holds
    // one name and the line break after it.
    EXPECT_EQ(text(1, "pnlAccesoriosCuidados/lblAccesorios1"), u"TUBO DE OXÍGENO\nPIE DE SUERO\nMONITOR");
    EXPECT_EQ(text(1, "pnlAccesoriosCuidados/lblAccesorios2"), u"MANTA\n");
    // The postponed card takes position 0, so this one is at 1, which happens to be its id as
    // well. The test with missing records tells the two apart.
    EXPECT_TRUE(button(1, "btnComenzar")->isBoundTo("MenuManagement.onBtnComenzar", "1")) << "its position";
    EXPECT_TRUE(button(1, "btnComenzar")->interactable());
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/1/btnContinuar"));

    ASSERT_TRUE(button(1, "Button")->click());
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), u"Observaciones");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"), u"(*) oxígeno");
    root.dialogs.onBtnOk();
    ASSERT_TRUE(button(1, "pnlDestino/btnDestinos")->click());
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), u"Destinos");
    // The next destination is marked and comes first, then the others in their order. The line for
    // the return is there because the transfer is a round trip.
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"),
              u"<b><color=blue>RADIOLOGÍA (próximo)</color></b>\nTOMOGRAFÍA\nLABORATORIO\nRetorno a HABITACIÓN 101");
}

// Each case puts one transfer on the board, due in 5 minutes for a start card or in 60 for one
// that waits, and reads the picture and its colour.
TEST_F(BoardCards, PatientPictureByKindBirthdayAndTime)
{
    // Born on 6 May, the day the fixture's clock shows: the birthday sprite takes the place of the
    // one for the patient's sex.
    root.addPaciente("ADM-B", "López", "Sofía", "P", "F", DateTime::fromParts(1990, 5, 6, 0, 0, 0));
    root.addPaciente("ADM-M", "Ruiz", "Juan", "P", "M", DateTime::fromParts(1980, 1, 2, 0, 0, 0));
    // Kind, sex and birth date give nothing to go by, so the picture falls back to the anonymous
    // one.
    root.addPaciente("ADM-X", "Otro", "", "Z", "", std::nullopt);
    struct Case {
        const char *paciente;
        double minutes;
        QString sprite;
        QColor colour; // invalid: the template's own
    };
    // On a card that waits, the pictures for male and female lose their own colour to
    // `colorFueraHorario`. The birthday, object and anonymous pictures do not turn to it.
    const Case cases[] = {
        {"ADM-B", 5, BoardSprites::spriteCumpleanos, BoardColors::colorCumpleanos},
        {"ADM-B", 60, BoardSprites::spriteCumpleanos, BoardColors::colorCumpleanos}, // white on later cards too
        {"ADM-M", 5, BoardSprites::spriteMasculino, BoardColors::colorMasculino},
        {"ADM-M", 60, BoardSprites::spriteMasculino, BoardColors::colorFueraHorario},
        {"ADM-P", 60, BoardSprites::spriteFemenino, BoardColors::colorFueraHorario},
        {"ADM-O", 60, BoardSprites::spriteObjeto, BoardColors::colorNeutro},
        {"ADM-X", 5, BoardSprites::spriteAnonimo, BoardColors::colorNeutro},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.paciente << " in " << c.minutes);
        // Cleared for each case so that the transfer under test is the only card and stands at
        // position 0.
        root.gdm.getReadBuffer().Traslados.data.clear();
        root.addTraslado(1, 0, c.minutes, {2}, QString::fromLatin1(c.paciente));
        root.menu.populateGrid();
        ASSERT_EQ(root.menu.cards().list().count(), 1);
        EXPECT_EQ(image(0, "imgSexo")->sprite(), c.sprite);
        EXPECT_EQ(image(0, "imgSexo")->color(), c.colour);
    }
}

// Transfers 1 to 6 each lack one thing a card needs: the patient, the destination's site, any
// destination, the means of transport, the type, the origin's site. Each is left out without
// disturbing the others.
TEST_F(BoardCards, TransfersWithMissingRecordsGetNoCardButKeepTheirPosition)
{
    // All due before the one that gets a card; none of them takes the start card from it.
    root.addTraslado(1, 0, -45, {2}, QStringLiteral("ADM-NADIE"));
    root.addTraslado(2, 0, -44, {99});
    root.addTraslado(3, 0, -43, {});
    root.addTraslado(4, 0, -42)->idMedioTransporte = 9;
    root.addTraslado(5, 0, -41)->idTipoTraslado = 9;
    root.addTraslado(6, 0, -40)->idSitioOrigen = 99;
    root.addTraslado(7, 0, 5);
    root.menu.populateGrid();
    ASSERT_EQ(root.cardKinds(), QStringList{"S"});
    // Three numbers differ here: the card is at 0 in the list, its transfer has id 7, and the
    // button carries 6, the position among all the transfers. Binding the place in the drawn list
    // instead would start transfer 1.
    EXPECT_TRUE(button(0, "btnComenzar")->isBoundTo("MenuManagement.onBtnComenzar", "6"));
    // The transfers without a card stay in this list, which is what keeps the bound positions
    // valid.
    EXPECT_EQ(root.menu.cards().traslados().size(), 7u);
}

TEST_F(BoardCards, CompletedTabShowsWhenAndWhy)
{
    auto done = root.addTraslado(1, 8, -60, {2, 3});
    // The done card shows this time, 09:42, as when the transfer ended; the planned time was
    // 09:00.
    done->fechaModificacion = DateTime::fromParts(2024, 5, 6, 9, 42, 0);
    done->idTipoTraslado = 1;
    root.addTraslado(2, 10, -30)->fechaModificacion = DateTime::fromParts(2024, 5, 6, 9, 50, 0);
    root.addTraslado(3, 11, -90);
    auto razon = std::make_shared<TrasladoObservacion>();
    razon->idTraslado = 2;
    // Type 13 is what a cancellation from the board writes. The reason is found through the
    // transfer's id, so transfer 3, which has no such record, reads NO ESPECIFICADA.
    razon->idTipoObservacion = 13;
    razon->observacion = QStringLiteral("ESTUDIO SUSPENDIDO");
    root.gdm.getReadBuffer().TrasladosObservaciones.data.push_back(razon);
    root.addTraslado(4, 0, 5); // not on this tab

    root.menu.tabs().realizados();
    ASSERT_EQ(root.menu.cards().list().count(), 3);
    // Newest first: 2 (09:30), 1 (09:00), 3 (08:30).
    EXPECT_EQ(root.menu.cards().list().at(0)->name(), u"prefabTrasladoRealizadoNotOk");
    EXPECT_EQ(root.menu.cards().list().at(1)->name(), u"prefabTrasladoRealizadoOk");
    EXPECT_EQ(text(0, "pnlRazon/lblRazon"), u"ESTUDIO SUSPENDIDO");
    EXPECT_EQ(text(2, "pnlRazon/lblRazon"), u"NO ESPECIFICADA");
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/1/pnlRazon"));
    EXPECT_EQ(text(1, "pnlProgramacion/lblFechaRealizado"), u"06/05");
    EXPECT_EQ(text(1, "pnlProgramacion/lblHoraRealizado"), u"09:42");
    // A finished transfer shows where it ended, site 3, while a card still to be done shows the
    // next destination.
    EXPECT_EQ(text(1, "pnlDestino/lblDestino"), u"TOMOGRAFÍA") << "the last destination";
    EXPECT_EQ(text(1, "pnlOrigen/lblOrigen"), u"HABITACIÓN 101");
    EXPECT_FALSE(root.shown("MenuManagement/pnlContent/1/btnCancelar"));
    EXPECT_FALSE(root.menu.trasladoEnCurso());
    EXPECT_EQ(root.text("MenuManagement/lblEstadoTraslado"), u"SIN TRASLADO ACTIVO");
}

// Two labels share the name lblTipoTraslado: the one in pnlColorTraslado holds the type, the one
// in pnlTipoTraslado says whether it was a round trip. The cases vary both, so that swapped labels
// would fail.
TEST_F(BoardCards, DoneCardsShowTheTypeInItsBandAndUnderIdaYVueltaWhetherItWasOne)
{
    const struct {
        qint32 estado;
        std::optional<qint32> tipo;
        bool idaYVuelta;
        const char *band, *roundTrip;
    } cases[] = {
        {8, 1, false, "URGENTE", "NO"},
        {8, std::nullopt, true, "NORMAL", "SI"},
        {10, 2, true, "PROGRAMADO", "SI"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        root.gdm.getReadBuffer().Traslados.data.clear();
        auto done = root.addTraslado(1, c.estado, -60);
        done->idTipoTraslado = c.tipo;
        done->idaYVuelta = c.idaYVuelta;
        root.menu.tabs().realizados();
        ASSERT_EQ(root.menu.cards().list().count(), 1);
        EXPECT_EQ(text(0, "pnlColorTraslado/lblTipoTraslado"), QLatin1String(c.band));
        EXPECT_EQ(text(0, "pnlTipoTraslado/lblTipoTraslado"), QLatin1String(c.roundTrip));
    }
}

// The board alerts for a transfer that was absent from the download before, and then only once per
// download. The steps build on one another: each download is compared with what the earlier ones
// left.
TEST_F(BoardCards, ANewAssignmentIsHeardAndShownButNotTheFirstDownloadNorAChange)
{
    // Where the list is asked to go, and how many rows its views know of at that moment.
    std::vector<std::pair<int, int>> shown;
    // The row count is read inside the slot, at the moment of the request. Read afterwards it
    // would be 3 even if the request had come before the row was there.
    QObject::connect(&root.menu.cards().list(), &kit::Container::showRequested, [&](int position) {
        shown.emplace_back(position, root.menu.cards().list().model()->rowCount());
    });
    // Stands in for a finished download: the notice comes first and the rebuild after it, and the
    // alert is raised only where both happen. A rebuild by itself, as on a change of tab, stays
    // silent.
    auto download = [this] {
        root.menu.trasladosDescargados();
        root.menu.populateGrid();
    };
    root.addTraslado(1, 0, 30);
    root.addTraslado(2, 0, 40);
    root.menu.populateGrid(); // the rebuild of the login, before any download
    download();
    EXPECT_TRUE(root.sound.played.isEmpty()) << "the first download after a login shows what was assigned";

    // The state change also moves the transfer to the front of the list, so neither a new state
    // nor a new place may count as new.
    root.gdm.getReadBuffer().Traslados.data[1]->idEstado = 17;
    download();
    EXPECT_TRUE(root.sound.played.isEmpty()) << "a transfer that changed is not new";

    root.addTraslado(3, 0, 50);
    root.addTraslado(4, 8, -60); // assigned and already over: heard, on the other tab
    download();
    // Two transfers are new, but the sound is played once.
    EXPECT_EQ(root.sound.played, QStringList{"nuevo"});
    ASSERT_EQ(shown.size(), 1u);
    // The open list is now 2, 1 and 3, so the new card is at 2 and there are 3 rows; transfer 4 is
    // on the other tab. A request sent too early would have found 2 rows.
    EXPECT_EQ(shown[0], std::make_pair(2, 3)) << "the list goes to the new card, once its views hold it";
    root.menu.tabs().realizados();
    EXPECT_EQ(root.sound.played.size(), 1) << "a rebuild without a download alerts nothing";

    // After the next login the first download is the first again.
    root.menu.init();
    root.addTraslado(5, 0, 70);
    download();
    // Transfer 5 is new, yet the count stays at 1: `init` made this the first download again, and
    // the next one, with transfer 6, is heard.
    EXPECT_EQ(root.sound.played.size(), 1);
    root.addTraslado(6, 0, 80);
    download();
    EXPECT_EQ(root.sound.played.size(), 2);
}

// A refresh that brought the same transfers, each record read anew, leaves every card as it
// stands: none leaves the list or moves, and nothing a drawing binds to hears of the refresh.
TEST_F(BoardCards, ARefreshOfTheSameTransfersLeavesEveryCardAsItStands)
{
    for (int i = 1; i <= 4; ++i)
        root.addTraslado(i, i == 2 ? 17 : 0, 10.0 * i, {2, 3})->observacion = QStringLiteral("(*) oxígeno");
    root.addAccesorios(1, {1, 2});
    root.menu.populateGrid();
    kit::Container &list = root.menu.cards().list();
    // A copy of the element pointers, taken to compare identity: cards rebuilt with the same
    // content would still fail.
    const std::vector<kit::Element *> cards = list.children();
    ASSERT_EQ(cards.size(), 4u);
    auto &b = root.gdm.getReadBuffer();
    // Every record becomes a new object with equal content, as a fresh read would leave it. A
    // board that compared pointers would take all the cards for changed, so the comparison has to
    // be by value.
    for (auto &t : b.Traslados.data)
        t = std::make_shared<Traslado>(*t);
    for (auto &d : b.TrasladosDestinos.data)
        d = std::make_shared<TrasladoDestino>(*d);

    QSignalSpy listChanged(&list, &kit::Element::elementsChanged);
    QSignalSpy rowsChanged(list.model(), &QAbstractItemModel::dataChanged);
    // Each spy is held by pointer, since a QSignalSpy can be neither copied nor moved into the
    // vector.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> heard;
    for (kit::Element *card : cards)
        card->visit([&](kit::Element *e) {
            // The path is put in the label now, so that a failure names the element even if it has
            // moved since.
            heard.emplace_back(e->path() + " path", std::make_unique<QSignalSpy>(e, &kit::Element::pathChanged));
            heard.emplace_back(e->path() + " shown", std::make_unique<QSignalSpy>(e, &kit::Element::shownChanged));
            if (auto *l = qobject_cast<kit::Label *>(e))
                heard.emplace_back(e->path() + " text", std::make_unique<QSignalSpy>(l, &kit::Label::textChanged));
        });
    root.menu.populateGrid();
    // Same elements in the same order; the spies below then show that nothing was touched and set
    // back on the way.
    EXPECT_EQ(list.children(), cards);
    EXPECT_EQ(listChanged.count(), 0);
    EXPECT_EQ(rowsChanged.count(), 0);
    for (const auto &[what, spy] : heard)
        EXPECT_EQ(spy->count(), 0) << qPrintable(what);
    EXPECT_EQ(root.cardKinds(), (QStringList{"P", "S", "FH", "FH"}));
}

// Whatever a card shows, changed in the records the device holds (in place, as a merge changes
// them), reaches the card at the next refresh; the other cards stay as they stand.
TEST_F(BoardCards, AChangeInAnyRecordACardShowsReachesItsCardAlone)
{
    // The pointer is to the record the buffer holds, so the cases that write through `t` change
    // what the board will read.
    auto t = root.addTraslado(1, 0, 5, {2});
    t->idMedioTransporte = 1;
    t->idTipoTraslado = 1;
    t->observacion = QStringLiteral("(*) oxígeno");
    root.addAccesorios(1, {1});
    root.addTraslado(2, 0, 30, {3});
    root.menu.populateGrid();
    // Kept to see whether the card at 1 is still the same element after each change.
    kit::Element *other = root.menu.cards().list().at(1);
    auto &b = root.gdm.getReadBuffer();
    auto label = [&](const char *path) { return root.registry.get<kit::Label>(QStringLiteral("MenuManagement/pnlContent/0/%1").arg(QLatin1String(path))); };
    // One change to a record and the test that the card shows it. The test must be false before
    // the change, or a true result after the refresh would prove nothing.
    struct Case {
        const char *what;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    // The changes are not undone: they pile up on one transfer in this order, so each must touch
    // something the earlier ones left alone. The records hold mixed case and the card shows
    // capitals, hence the expected texts in upper case.
    const Case cases[] = {
        {"the patient's surname", [&] { root.gdm.getPacienteByCodigo(QStringLiteral("ADM-P"))->apellido = QStringLiteral("Gómez"); },
         [&] { return text(0, "lblPaciente").startsWith(u"GÓMEZ"); }},
        {"the origin's name", [&] { root.gdm.getSitiosByID(1)->nombre = QStringLiteral("Hall central"); },
         [&] { return text(0, "pnlOrigen/lblOrigen") == u"HALL CENTRAL"; }},
        {"the destination's name", [&] { root.gdm.getSitiosByID(2)->nombre = QStringLiteral("Sala nueva"); },
         [&] { return text(0, "pnlDestino/lblDestino") == u"SALA NUEVA"; }},
        {"the means of transport", [&] { root.gdm.getMedioTransporteByID(1)->nombre = QStringLiteral("Silla de ruedas"); },
         [&] { return text(0, "pnlMedioTransporte/lblMedioTransporte") == u"SILLA DE RUEDAS"; }},
        {"an accessory's name", [&] { root.gdm.getAccesorioCuidadoByID(1)->nombre = QStringLiteral("Oxígeno portátil"); },
         [&] { return text(0, "pnlAccesoriosCuidados/lblAccesorios1").startsWith(u"OXÍGENO PORTÁTIL"); }},
        {"the type's colour", [&] { root.gdm.getTrasladoTipoById(1)->color = QStringLiteral("#1565C0"); },
         [&] { return label("pnlColorTraslado/lblTipoTraslado")->color() == QColor(0x15, 0x65, 0xC0); }},
        {"no longer urgent", [&] { t->observacion = QStringLiteral("Sin apuro"); },
         [&] { return image(0, "pnlProgramacion/pnlContent")->color() != BoardColors::colorUrgente; }},
        {"a second destination", [&] {
             // The front record belongs to transfer 1, which was added first. The copy gets its
             // own id, another site and the second place, so the transfer has two destinations and
             // the button for the list appears.
             auto d = std::make_shared<TrasladoDestino>(*b.TrasladosDestinos.data.front());
             d->id = 77;
             d->idDestino = 4;
             d->orden = 2;
             b.TrasladosDestinos.data.push_back(d);
         },
         [&] { return button(0, "pnlDestino/btnDestinos")->shown(); }},
        {"the transfer's time", [&] { t->fechaHora = t->fechaHora.addSeconds(60); },
         [&] { return text(0, "pnlProgramacion/lblHora") == u"10:06"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.shown());
        c.change();
        root.menu.populateGrid();
        EXPECT_TRUE(c.shown());
        // Compares the element and not its texts: transfer 2 was added with the same default
        // patient and origin, so a new surname may rightly change what it says, but not replace
        // the card.
        EXPECT_EQ(root.menu.cards().list().at(1), other);
    }
}
