// The icon font is in the font database before a window is built: a font added while a window
// exists makes every text in it lay itself out again and find its font anew.
#include "ui/kit/IconFont.h"
#include "ui/kit/Kit.h"
#include "ui/kit/QmlModules.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *kScene = R"(
import QtQuick
import Camillero.Kit
Window {
    id: window
    required property var root
    width: 200; height: 200
    visible: true
    ElementImage { element: window.root.child("imgA") }
}
)";

TEST(IconFont, AWindowDrawingPicturesLeavesTheFontDatabaseAlone)
{
    ASSERT_TRUE(kit::loadIconFont());
    auto root = std::make_unique<kit::Panel>("TestManagement");
    root->add<kit::Image>("imgA", "home");
    int changes = 0;
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [&changes] { ++changes; });

    ASSERT_TRUE(kit::loadIconFont()) << "a second call finds the font added";
    QQmlApplicationEngine engine;
    kit::addQmlModules(engine);
    engine.setInitialProperties({{"root", QVariant::fromValue<QObject *>(root.get())}});
    engine.loadData(kScene, QUrl("qrc:/qml/IconFontTestScene.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    window->grabWindow();
    EXPECT_EQ(changes, 0) << "the font database changed while the window was built or drawn";

    QQuickItem *picture = window->contentItem()->childItems().value(0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->childItems().size(), 3); // the fallback dot, the ground of a light icon, the icon
    QQuickItem *icon = picture->childItems()[2];
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(QFontInfo(icon->property("font").value<QFont>()).family(), "Material Icons");
}

} // namespace
