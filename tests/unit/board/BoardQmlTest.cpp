// The board's drawing on the two phone sizes it must fit: every element bound and drawn, pressables
// at least 48 px, nothing outside the window, nothing overlapping, no text cut.
#include "BoardTestSupport.h"
#include "QmlSceneSupport.h"

#include "ui/board/BoardTabs.h"
#include "ui/common/ConnectionStrip.h"

#include <QQuickStyle>

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

struct Size {
    int width, height;
};

// What the drawing binds to; a base of the fixture, so it outlives the drawing.
struct BoardParts {
    qmltest::QmlWarnings warnings{{QStringLiteral("qrc:/qt/qml/Camillero/Board/Board")}};
    DrawnBoardRoot board;
    ConnectionStrip strip{board.registry, board.sm.state(), board.utils.connectivity(), board.clock};
    QImage shot, busyShot;
};

class BoardQml : public ::testing::TestWithParam<Size>, protected BoardParts, public qmltest::QmlScene {
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle("Material"); }

    void SetUp() override
    {
        board.user()->apellido = QStringLiteral("de la Fuente Fernández");
        board.user()->nombre = QStringLiteral("María Guadalupe");
        board.menu.init();
        load(qmltest::kBoardScene, {{"ui", QVariant::fromValue<QObject *>(&board.registry)}}, GetParam().width,
             GetParam().height);
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(u'\n').toStdString();
        if (const QByteArray dir = qgetenv("BOARD_SHOTS"); !dir.isEmpty() && window)
        {
            const QString size = QStringLiteral("%1x%2.png").arg(GetParam().width).arg(GetParam().height);
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/board-") + size);
            busyShot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/board-busy-") + size);
        }
    }
};

} // namespace

TEST_P(BoardQml, BoardFitsThePhone)
{
    const QStringList pressables = {
        "MenuManagement/btnTitle",          "MenuManagement/btnEstadoCamillero", "MenuManagement/btnEstadoTraslado",
        "MenuManagement/btnTrasladosA",     "MenuManagement/btnTrasladosB",
        "MenuManagement/pnlMenu/pnlPie/btnChat",
    };
    expectLaidOut(pressables + QStringList{"MenuManagement/lblTitleEncabezado", "MenuManagement/lblFechaPie",
                                            "MenuManagement/lblHoraPie"},
                  pressables);
    for (const char *label : {"MenuManagement/lblEstadoCamillero", "MenuManagement/lblEstadoTraslado"}) {
        QQuickItem *it = item(QString::fromLatin1(label));
        ASSERT_TRUE(drawn(it)) << label;
        EXPECT_LE(it->property("contentWidth").toReal(), it->width() + 1) << label;
        EXPECT_LE(it->property("contentHeight").toReal(), it->height() + 1) << label;
    }
    QQuickItem *list = item("MenuManagement/pnlContent");
    ASSERT_TRUE(drawn(list));
    EXPECT_GE(list->height(), GetParam().height / 2) << "the list takes what the rows leave";

    if (!qgetenv("BOARD_SHOTS").isEmpty())
        shot = window->grabWindow();

    // The busy panel, over everything.
    board.menu.status().btnEstado();
    settle();
    const QString busy = "MenuManagement/pnlCambioOcupado/";
    const QStringList busyPressables = {busy + "pnlElementos/Dropdown", busy + "pnlElementos/txtMotivo",
                                        busy + "btnVolver", busy + "btnAceptar"};
    expectLaidOut(busyPressables + QStringList{busy + "lblTitulo"}, busyPressables);
    if (!qgetenv("BOARD_SHOTS").isEmpty())
        busyShot = window->grabWindow();

    // Logged out: the board gives way to the login screen under it.
    board.menu.status().onVolverCambioOcupado();
    board.menu.logout();
    settle();
    EXPECT_FALSE(item("MenuManagement")->isVisible());
}

// Cards of every kind with the longest texts a card takes, then the postpone panel and the chat.
TEST_P(BoardQml, CardsAndPanelsFitThePhone)
{
    board.seedHospital();
    auto &buffer = board.gdm.getReadBuffer();
    // 28 characters of name and 29 of each accessory, plus the cut.
    board.addPaciente("ADM-L", "Fernández de la Fuentecilla", "María Guadalupe", "P", "F",
                      DateTime::fromParts(1950, 1, 1, 0, 0, 0));
    for (int i = 0; i < 7; ++i) {
        auto a = std::make_shared<AccesorioCuidado>();
        a->idAccesorioCuidado = 10 + i;
        a->nombre = QStringLiteral("Bomba de infusión volumétrica %1").arg(i);
        buffer.AccesoriosCuidados.data.push_back(a);
    }
    buffer.Sitios.data[1]->nombre = QStringLiteral("Diagnóstico por Imágenes y Resonancia");
    auto start = board.addTraslado(1, 0, 5, {2, 3, 4}, "ADM-L");
    start->observacion = QStringLiteral("(*) Paciente con oxígeno continuo");
    start->idTipoTraslado = 1;
    start->idMedioTransporte = 1;
    start->idaYVuelta = true;
    board.addAccesorios(1, {10, 11, 12, 13, 14, 15, 16});
    board.addTraslado(2, 17, -20, {5}, "ADM-O")->idTipoTraslado = 2;
    board.addTraslado(3, 0, 90, {6}, "ADM-A")->idTipoTraslado = 3;
    board.menu.populateGrid();
    settle();
    ASSERT_EQ(board.cardKinds(), (QStringList{"P", "S", "FH"}));

    QQuickItem *list = item("MenuManagement/pnlContent");
    ASSERT_TRUE(drawn(list));
    const QStringList leaves = {
        "pnlColorTraslado/lblTipoTraslado", "pnlProgramacion/lblFecha", "pnlProgramacion/lblHora", "imgSexo",
        "lblPaciente", "lblEdadDocumento", "pnlOrigen/lblOrigen", "pnlDestino/lblDestino",
        "pnlMedioTransporte/lblMedioTransporte", "pnlTipoTraslado/lblTipoTraslado",
        "pnlAccesoriosCuidados/lblAccesorios1", "pnlAccesoriosCuidados/lblAccesorios2",
    };
    for (int position = 0; position < 3; ++position) {
        SCOPED_TRACE(position);
        // Twice: the first places the card by estimated heights, the second by the real ones.
        for (int i = 0; i < 2; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, position), Q_ARG(int, 1 /* Beginning */));
            settle();
        }
        const QString base = QStringLiteral("MenuManagement/pnlContent/%1/").arg(position);
        QQuickItem *card = item(base.chopped(1));
        ASSERT_TRUE(drawn(card));
        QStringList paths, pressables;
        for (const QString &leaf : leaves) {
            auto *label = board.registry.get<kit::Label>(base + leaf);
            if (board.card(position)->find(leaf)->shownInTree() && (!label || !label->text().isEmpty()))
                paths << base + leaf; // an empty text is not drawn
        }
        for (const char *b : {"Button", "pnlDestino/btnDestinos", "pnlDestino/btnDestinosDisable", "btnCancelar",
                              "btnPausar", "btnComenzar", "btnContinuar"})
            if (board.card(position)->find(b)->shownInTree())
                pressables << base + QLatin1String(b);
        expectLaidOut(paths + pressables, pressables, sceneRect(card));
    }
    // A refresh rebuilds every card; the list stays where the bearer had scrolled it (the middle
    // card, whose place does not hang on the view's estimate of the heights below it).
    for (int i = 0; i < 2; ++i) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 1), Q_ARG(int, 1 /* Beginning */));
        settle();
    }
    const qreal scrolled = list->property("contentY").toReal();
    ASSERT_GT(scrolled, 0);
    for (int refresh = 0; refresh < 2; ++refresh) {
        board.menu.populateGrid();
        settle();
        EXPECT_NEAR(list->property("contentY").toReal(), scrolled, 1) << "refresh " << refresh;
    }
    // The other tab opens at its top, not where this one was scrolled; so does this one again.
    for (int id = 20; id < 24; ++id)
        board.addTraslado(id, 8, -id, {2});
    board.menu.tabs().realizados();
    settle();
    ASSERT_EQ(board.menu.cards().list().count(), 4);
    EXPECT_TRUE(list->property("atYBeginning").toBool()) << "Realizados";
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    ASSERT_FALSE(list->property("atYBeginning").toBool());
    board.menu.tabs().activos();
    settle();
    EXPECT_TRUE(list->property("atYBeginning").toBool()) << "Activos";

    if (!qgetenv("BOARD_SHOTS").isEmpty()) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 1));
        settle();
        window->grabWindow().save(QString::fromLocal8Bit(qgetenv("BOARD_SHOTS")) +
                                  QStringLiteral("/cards-%1x%2.png").arg(GetParam().width).arg(GetParam().height));
    }

    // Postponing the start card: the transfer in full, scrolled to the reason.
    board.menu.panels().btnPausarTraslado(1);
    settle();
    const QString pausa = "MenuManagement/pnlPausar/";
    const QStringList pausaPressables = {pausa + "btnVolver", pausa + "btnAceptar", pausa + "pnlElementos/Dropdown",
                                         pausa + "pnlElementos/txtMotivo"};
    expectLaidOut(pausaPressables + QStringList{pausa + "lblTitulo"}, pausaPressables);
    QStringList detail;
    for (const QString &leaf : leaves)
        detail << pausa + "Traslado/" + leaf;
    QQuickItem *panel = item(pausa + "Traslado");
    ASSERT_TRUE(drawn(panel));
    expectLaidOut(detail + QStringList{pausa + "Traslado/Button", pausa + "Traslado/pnlDestino/btnDestinos"},
                  {pausa + "Traslado/Button", pausa + "Traslado/pnlDestino/btnDestinos"}, sceneRect(panel));
    if (!qgetenv("BOARD_SHOTS").isEmpty())
        window->grabWindow().save(QString::fromLocal8Bit(qgetenv("BOARD_SHOTS")) +
                                  QStringLiteral("/pausar-%1x%2.png").arg(GetParam().width).arg(GetParam().height));
    board.menu.panels().btnPausarTrasladoVolver();
}

// A tab switch makes every card from an empty list: the view makes the cards that will be seen
// and its buffer's, not one for each sliver a card is before its layouts have run.
TEST_P(BoardQml, TabSwitchMakesOnlyTheCardsInSight)
{
    board.seedHospital();
    for (int id = 1; id <= 50; ++id)
        board.addTraslado(id, id % 3 == 0 ? 1 : 0, 5.0 * id, {2, 3});
    board.menu.populateGrid();
    settle();

    QQuickItem *list = item("MenuManagement/pnlContent");
    ASSERT_TRUE(drawn(list));
    auto *rows = list->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(rows, nullptr);
    // Rows the view makes from here on: new children of its content item, and those still there.
    int made = 0;
    QSet<QQuickItem *> seen, alive;
    QObject watch; // the counting ends with this test, before the rows do
    const auto see = [&](QQuickItem *row) {
        seen.insert(row);
        QObject::connect(row, &QObject::destroyed, &watch, [&, row] {
            seen.remove(row);
            alive.remove(row);
        });
    };
    for (QQuickItem *row : rows->childItems())
        see(row);
    QObject::connect(rows, &QQuickItem::childrenChanged, &watch, [&] {
        for (QQuickItem *row : rows->childItems())
            if (!seen.contains(row)) {
                see(row);
                alive.insert(row);
                ++made;
            }
    });
    board.menu.tabs().realizados();
    settle();
    board.menu.tabs().activos();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(board.menu.cards().list().count(), 50);

    // What the view keeps after the frame is what it needs: the cards in sight and its buffer's.
    const int kept = int(std::count_if(alive.cbegin(), alive.cend(), [](QQuickItem *row) { return row->isVisible(); }));
    ASSERT_GT(kept, 0);
    EXPECT_LE(made, kept + 1) << "cards made for " << kept << " kept";
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardQml, ::testing::Values(Size{360, 640}, Size{411, 914}),
                         [](const auto &info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
