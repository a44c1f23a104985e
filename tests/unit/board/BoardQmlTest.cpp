// The board's drawing on the two phone sizes it must fit: every element bound and drawn, pressables
// at least 48 px, nothing outside the window, nothing overlapping, no text cut.
#include "BoardTestSupport.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// Warnings of the board's own QML (an unknown property, a binding to nothing) fail the test.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepBoardWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && message.contains(u"qrc:/qml/Board"))
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

const QByteArray kScene = R"(
import QtQuick
import QtQuick.Window
Window {
    id: window
    required property var ui
    width: 360; height: 640; visible: true
    Board { ui: window.ui }
}
)";

struct Size {
    int width, height;
};

class BoardQml : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle("Material"); }

    void SetUp() override
    {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(keepBoardWarnings);
        board.user()->apellido = QStringLiteral("de la Fuente Fernández");
        board.user()->nombre = QStringLiteral("María Guadalupe");
        board.menu.init();
        engine.setInitialProperties({{"ui", QVariant::fromValue<QObject *>(&board.registry)}});
        engine.loadData(kScene, QUrl("qrc:/qml/BoardTestScene.qml"));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        window->resize(GetParam().width, GetParam().height);
        settle();
    }

    void TearDown() override
    {
        qInstallMessageHandler(g_previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
        if (const QByteArray dir = qgetenv("BOARD_SHOTS"); !dir.isEmpty() && window)
        {
            const QString size = QStringLiteral("%1x%2.png").arg(GetParam().width).arg(GetParam().height);
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/board-") + size);
            busyShot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/board-busy-") + size);
        }
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            if (auto *content = window->contentItem())
                content->polish();
            QCoreApplication::sendPostedEvents();
        }
    }

    QQuickItem *item(const QString &path) const { return window->findChild<QQuickItem *>(path); }
    QRectF sceneRect(QQuickItem *it) const { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
    bool drawn(QQuickItem *it) const { return it && it->isVisible() && it->width() > 0 && it->height() > 0; }

    // Each item: drawn, inside the window, and not overlapping any other.
    void expectLaidOut(const QStringList &paths, const QStringList &pressables)
    {
        const QRectF screen(0, 0, window->width(), window->height());
        std::vector<std::pair<QString, QRectF>> placed;
        for (const QString &path : paths) {
            QQuickItem *it = item(path);
            ASSERT_TRUE(drawn(it)) << path.toStdString();
            const QRectF r = sceneRect(it);
            EXPECT_TRUE(screen.contains(r.adjusted(0.5, 0.5, -0.5, -0.5))) << path.toStdString() << " outside the window";
            if (pressables.contains(path)) {
                EXPECT_GE(r.width(), 48) << path.toStdString();
                EXPECT_GE(r.height(), 48) << path.toStdString();
            }
            for (const auto &[other, o] : placed)
                EXPECT_FALSE(r.adjusted(0.5, 0.5, -0.5, -0.5).intersects(o)) << path.toStdString() << " overlaps " << other.toStdString();
            placed.emplace_back(path, r);
            // A text fits its box: wrapped lines fit the height, an elided line its width.
            if (it->property("contentHeight").isValid()) {
                EXPECT_LE(it->property("contentHeight").toReal(), it->height() + 1) << path.toStdString() << " cut";
                EXPECT_LE(it->property("contentWidth").toReal(), it->width() + 1) << path.toStdString() << " cut";
            }
        }
    }

    BoardRoot board;
    QImage shot, busyShot;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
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
    board.menu.btnEstado();
    settle();
    const QString busy = "MenuManagement/pnlCambioOcupado/";
    const QStringList busyPressables = {busy + "pnlElementos/Dropdown", busy + "pnlElementos/txtMotivo",
                                        busy + "btnVolver", busy + "btnAceptar"};
    expectLaidOut(busyPressables + QStringList{busy + "lblTitulo"}, busyPressables);
    if (!qgetenv("BOARD_SHOTS").isEmpty())
        busyShot = window->grabWindow();

    // Logged out: the board gives way to the login screen under it.
    board.menu.onVolverCambioOcupado();
    board.menu.logout();
    settle();
    EXPECT_FALSE(item("MenuManagement")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardQml, ::testing::Values(Size{360, 640}, Size{411, 914}),
                         [](const auto &info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
