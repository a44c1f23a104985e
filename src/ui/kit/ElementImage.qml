import QtQuick
import "."

// Draws an Image element: its picture as an icon tinted with the element's colour, or, without a
// picture, a block of that colour (indicators, tab backgrounds).
Item {
    id: root
    property var element: null
    property real iconPixels: 24
    property real radius: 0
    readonly property string sprite: element ? element.sprite : ""
    readonly property color tint: element && element.hasColor ? element.color
                                : sprite === "" ? "transparent" : ElementPalette.icon

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    implicitWidth: iconPixels
    implicitHeight: iconPixels

    Rectangle {
        anchors.fill: parent
        visible: root.sprite === "" || !ElementIcons.ready
        radius: root.sprite === "" ? root.radius : width / 2 // fallback for a missing icon font: a dot
        color: root.tint
    }
    Text {
        anchors.centerIn: parent
        visible: root.sprite !== "" && ElementIcons.ready
        text: ElementIcons.glyph(root.sprite)
        font.family: ElementIcons.font.font.family
        font.pixelSize: root.iconPixels
        color: root.tint
    }
}
