// The screen audit finds what a bearer could not read: on a small scene with one fault of each
// kind it names each, and on the same scene mended it finds nothing.
#include "KitTestSupport.h"
#include "ScreenAudit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// `faulty` switches every fault on at once.
const char *kScene = R"(
import QtQuick
import QtQuick.Controls
Window {
    property bool faulty: true
    width: 360; height: 640
    color: "#ffffff"
    Item {
        anchors.fill: parent
        // A text wider than its clipping box, and one past the window's bottom edge.
        Rectangle {
            x: 10; y: 10; width: faulty ? 60 : 300; height: 30; clip: true; color: "#ffffff"
            Text { objectName: "cut"; text: "Sincronizando los datos"; font.pixelSize: 16; color: "#1d2a30" }
        }
        Text { objectName: "below"; x: 10; y: faulty ? 630 : 600; text: "Ingresar"; font.pixelSize: 16; color: "#1d2a30" }
        // Two texts on top of each other.
        Text { objectName: "first"; x: 10; y: 60; text: "OCUPADO"; font.pixelSize: 16; color: "#1d2a30" }
        Text { objectName: "second"; x: faulty ? 30 : 200; y: 64; text: "SIN TRASLADO"; font.pixelSize: 16; color: "#1d2a30" }
        // Light grey text, and a white text under a dimming layer.
        Text { objectName: "faint"; x: 10; y: 100; text: "Motivo"; font.pixelSize: 16; color: faulty ? "#9aa7ad" : "#4a5b63" }
        Rectangle {
            x: 0; y: 140; width: 360; height: 60; color: "#00695c"
            Text { objectName: "dimmed"; x: 10; y: 20; text: "Actualizando datos"; font.pixelSize: 16; color: "#ffffff" }
        }
        Rectangle { x: 0; y: 140; width: 360; height: 60; color: faulty ? "#99000000" : "transparent" }
        // A light button on white without an edge.
        Button {
            objectName: "light"; x: 10; y: 220; width: 120; height: 48
            background: Rectangle { color: "#e0f2f1"; border.color: faulty ? "transparent" : "#6b7b82" }
            contentItem: Text { text: "VOLVER"; color: "#1d2a30"; font.pixelSize: 16 }
        }
        // Under an opaque card a text is not on screen at all: nothing is said of it.
        Text { x: 10; y: 300; text: "debajo"; color: "#eeeeee" }
        Rectangle { x: 0; y: 290; width: 360; height: 40; color: "#ffffff" }
    }
}
)";

// Loads the scene above with its faults on or off and draws it once, so the audit measures items
// that have been laid out. A scene that fails to load leaves `window` null, which each test
// asserts on before going further.
struct Scene {
    explicit Scene(bool faulty)
    {
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl("qrc:/AuditScene.qml"));
        // `faulty` goes in as an initial property, so the first layout already has the wanted
        // value. A component that does not compile gives null here, and so does a root that is not
        // a window.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties({{"faulty", faulty}})));
        if (window) {
            window->show();
            // The image is dropped: the grab is made for the frame it renders, which places the
            // button's content and sizes the texts.
            window->grabWindow();
        }
    }
    // Gives the first finding that mentions `name`, or an empty string when none does. The empty
    // string fails a `contains` check and is what the checks for silence compare with.
    QString found(const QStringList &findings, const char *name) const
    {
        for (const QString &f : findings)
            if (f.contains(QLatin1String(name)))
                return f;
        return {};
    }
    // Declared before the window because members are destroyed in reverse order: the window and
    // its bindings must go while their engine still lives.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST(ScreenAudit, NamesEveryTextThatCannotBeReadAndEveryEdgeThatDoesNotShow)
{
    Scene scene(true);
    ASSERT_NE(scene.window, nullptr);
    const QStringList texts = scenario::unreadableTexts(scene.window.get());
    // The search text has the opening quote only, so it matches on the start of the longer text.
    EXPECT_TRUE(scene.found(texts, "\"Sincronizando").contains("cut off")) << texts.join('\n').toStdString();
    // At y 630 in a window 640 high, 10 pixels are left for a text whose font alone is 16.
    EXPECT_TRUE(scene.found(texts, "\"Ingresar\"").contains("cut off")) << texts.join('\n').toStdString();
    EXPECT_TRUE(scene.found(texts, "\"SIN TRASLADO\"").contains("overlaps \"OCUPADO\"")) << texts.join('\n').toStdString();
    EXPECT_EQ(scene.found(texts, "debajo"), QString()) << "a text under an opaque card is not on screen";

    const QStringList contrast = scenario::lowContrast(scene.window.get(), scene.window->grabWindow());
    EXPECT_TRUE(scene.found(contrast, "\"Motivo\"").contains("reads at")) << contrast.join('\n').toStdString();
    // The layer's alpha 0x99 is 153/255, or 60% black: white falls to about #666666 and the band
    // #00695c to about #002a25, so text and ground draw closer together.
    EXPECT_TRUE(scene.found(contrast, "\"Actualizando datos\"").contains("reads at")) << contrast.join('\n').toStdString();
    // The button is found by its objectName, not by its caption.
    EXPECT_TRUE(scene.found(contrast, "light").contains("edge")) << contrast.join('\n').toStdString();
    EXPECT_EQ(scene.found(contrast, "debajo"), QString());
}

TEST(ScreenAudit, FindsNothingOnTheSameSceneMended)
{
    Scene scene(false);
    ASSERT_NE(scene.window, nullptr);
    // Compared with an empty list rather than by size, so a failure prints the findings. The text
    // under the opaque card is in this scene too and must stay unmentioned.
    EXPECT_EQ(scenario::unreadableTexts(scene.window.get()), QStringList());
    EXPECT_EQ(scenario::lowContrast(scene.window.get(), scene.window->grabWindow()), QStringList());
}
