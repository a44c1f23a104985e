// A scroll aims where the item will be drawn: a layout still waiting for its frame is settled
// first, or the scroll goes to where the item was and leaves it out of view.
#include "ScreenProbe.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *kScene = R"(
import QtQuick
Window {
    width: 320; height: 240
    property alias gap: spacer.height
    Flickable {
        objectName: "view"
        width: 320; height: 240
        contentHeight: column.height
        Column {
            id: column
            width: parent.width
            Item { id: spacer; width: 10; height: 10 }
            Rectangle { objectName: "target"; width: 100; height: 40; color: "teal" }
        }
    }
}
)";

TEST(ScreenProbe, AScrollSettlesThePendingLayoutBeforeAiming)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl("qrc:/ProbeScene.qml"));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    window->show();
    window->grabWindow();
    QQuickItem *target = scenario::findDrawnItem(window.get(), QStringLiteral("target"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(scenario::notInView(window.get(), target, scenario::ScrollTo::Item).toStdString(), "");

    // The column places its items again only when its next frame is prepared.
    window->setProperty("gap", 1000);
    ASSERT_TRUE(scenario::scrollTo(target, scenario::ScrollTo::Item));
    window->grabWindow();
    EXPECT_EQ(scenario::notInView(window.get(), target, scenario::ScrollTo::Item).toStdString(), "");
}

} // namespace
