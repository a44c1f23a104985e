import QtQuick

// Draws an Image element: its picture as an icon tinted with the element's colour, or, without a
// picture, a block of that colour (indicators, tab backgrounds). Where a light screen is behind,
// `backdrop` gives a light-tinted icon (a white picture) a round ground of its own to show on.
Item {
    id: root
    property var element: null
    property real iconPixels: 24
    property real radius: 0
    property color backdrop: "transparent"
    readonly property string sprite: element ? element.sprite : ""
    readonly property color tint: element && element.hasColor ? element.color
                                : sprite === "" ? "transparent" : ElementPalette.icon
    readonly property bool lightTint: tint.a > 0 && 0.2126 * tint.r + 0.7152 * tint.g + 0.0722 * tint.b > 0.7

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    implicitWidth: iconPixels
    implicitHeight: iconPixels
    // A picture that says something (the patient's sex, a dialog's kind) is named; the others
    // are decoration and left out.
    Accessible.role: Accessible.Graphic
    Accessible.name: ElementIcons.spokenName(sprite)
    Accessible.ignored: !visible || Accessible.name === ""

    Rectangle {
        anchors.fill: parent
        visible: root.sprite === "" || !ElementIcons.ready
        radius: root.sprite === "" ? root.radius : width / 2 // fallback for a missing icon font: a dot
        color: root.tint
    }
    Rectangle {
        anchors.centerIn: parent
        width: root.iconPixels * 1.25
        height: width
        radius: width / 2
        visible: root.sprite !== "" && root.lightTint && root.backdrop.a > 0
        color: root.backdrop
    }
    Text {
        anchors.centerIn: parent
        visible: root.sprite !== "" && ElementIcons.ready
        text: ElementIcons.glyph(root.sprite)
        font.family: ElementIcons.family
        font.pixelSize: root.lightTint && root.backdrop.a > 0 ? root.iconPixels * 0.8 : root.iconPixels
        color: root.tint
    }
}
