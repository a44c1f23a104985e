// The chat's list as the phone draws it: a thousand messages make only the bubbles in sight, the
// newest at the bottom; scrolling to the oldest makes only those it shows on the way.
#include "BoardTestSupport.h"
#include "QmlSceneSupport.h"

#include "records/Json.h"
#include "ui/board/BoardChat.h"
#include "ui/common/ConnectionStrip.h"

#include <QQuickStyle>

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// What the drawing binds to; a base of the fixture, so it outlives the drawing.
struct ChatParts {
    qmltest::QmlWarnings warnings{{QStringLiteral("qrc:/qt/qml/Camillero/Board/")}};
    DrawnBoardRoot board;
    ConnectionStrip strip{board.registry, board.sm.state(), board.utils.connectivity(), board.clock};
};

class ChatQml : public ::testing::Test, protected ChatParts, public qmltest::QmlScene {
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle("Material"); }

    void SetUp() override
    {
        board.menu.init();
        load(qmltest::kBoardScene, {{"ui", QVariant::fromValue<QObject *>(&board.registry)}}, 360, 640);
    }
    void TearDown() override { EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(u'\n').toStdString(); }

    // The rows the list holds now, the ones it let go of gone.
    int rows(QQuickItem *list)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *content = list->property("contentItem").value<QQuickItem *>();
        return content ? int(content->childItems().size()) : -1;
    }
    bool inSight(QQuickItem *list, const QString &path)
    {
        QQuickItem *bubble = item(path);
        return drawn(bubble) && sceneRect(list).adjusted(-1, -1, 1, 1).contains(sceneRect(bubble));
    }
};

} // namespace

TEST_F(ChatQml, AThousandMessagesMakeOnlyTheBubblesInSight)
{
    constexpr int Count = 1'000;
    RefList<Mensaje> batch;
    for (int id = 1; id <= Count; ++id) {
        auto m = std::make_shared<Mensaje>();
        m->id = id;
        m->fechaHora = DateTime::fromParts(2024, 5, 6, 9, 0, 0).addSeconds(3 * id);
        m->idUsuarioOrigen = id % 5 == 0 ? 7 : 16;
        m->idUsuarioDestino = id % 5 == 0 ? 16 : 7;
        m->mensaje = QStringLiteral("Mensaje %1: el paciente de la Habitación 204 espera en Rayos X.").arg(id);
        m->tipo = id % 5 == 0 ? QStringLiteral("U") : QStringLiteral("C");
        batch.push_back(m);
    }
    board.gdm.LoadMensajes();
    ASSERT_TRUE(board.answer(QStringLiteral("/Mensajes?idUsuario=7&"), json::writeList(batch)));
    board.menu.chat().open();
    settle();
    settle();

    QQuickItem *list = item("MenuManagement/contenedorMensajes");
    ASSERT_TRUE(drawn(list));
    const QString bubble = QStringLiteral("MenuManagement/contenedorMensajes/%1");
    EXPECT_TRUE(inSight(list, bubble.arg(Count - 1))) << "the newest at the bottom";
    const int atEnd = rows(list);
    EXPECT_GT(atEnd, 3);
    EXPECT_LT(atEnd, 40) << "bubbles made for a screen of " << Count;

    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    settle();
    settle();
    EXPECT_TRUE(inSight(list, bubble.arg(0))) << "the oldest, scrolled to";
    EXPECT_LT(rows(list), 40) << "the bubbles passed on the way let go";
}
