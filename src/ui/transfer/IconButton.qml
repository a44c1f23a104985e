import QtQuick
import Camillero.Kit

// Draws a Button element as an icon that takes a finger's press (a card holds several; a plain
// item keeps them cheap to make): the picture is the button's "Image" element when it has one,
// else `sprite`; the caption names it for screen readers and, with `showCaption`, under it.
Item {
    id: root
    property var element: null
    property string sprite: ""
    property bool showCaption: false
    readonly property var picture: element ? element.background : null
    readonly property string caption: element && element.caption ? element.caption.plainText : ""
    readonly property bool live: element !== null && element.interactable && element.handler !== ""
    // Whether a press does something, as a screen reader is told (kit::installAccessibility).
    readonly property bool pressable: live
    readonly property bool pressed: area.pressed

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    implicitWidth: Math.max(ElementPalette.touchTarget, showCaption ? captionText.implicitWidth + 8 : 0)
    implicitHeight: Math.max(ElementPalette.touchTarget, face.implicitHeight + 4)
    activeFocusOnTab: live
    Accessible.role: Accessible.Button
    Accessible.name: caption
    Accessible.ignored: !visible
    Accessible.onPressAction: press()

    function press() { if (live) element.click() }
    Keys.onSpacePressed: press()
    Keys.onReturnPressed: press()

    Rectangle {
        anchors.fill: parent
        radius: ElementPalette.radius
        color: root.picture && root.picture.hasColor && root.picture.sprite === "" ? root.picture.color
             : area.pressed && root.live ? ElementPalette.surfaceAlt : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: ElementPalette.accent
    }
    Column {
        id: face
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ElementIcons.glyph(root.picture && root.picture.sprite !== "" ? root.picture.sprite : root.sprite)
            font.family: ElementIcons.family
            font.pixelSize: root.showCaption ? 24 : 28
            color: !root.live ? ElementPalette.textDisabled
                 : root.picture && root.picture.hasColor && root.picture.sprite !== "" ? root.picture.color
                 : ElementPalette.accent
        }
        // Laid out only where it is drawn.
        Text {
            id: captionText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showCaption
            text: root.showCaption ? root.caption : ""
            font.pixelSize: ElementPalette.smallPixels
            font.bold: true
            color: root.live ? ElementPalette.text : ElementPalette.textDisabled
        }
    }
    // A picture element of its own (the postponed card's "resume"), drawn as part of the icon.
    Item { objectName: root.picture ? root.picture.path : ""; visible: root.picture ? root.picture.shown : false; anchors.fill: parent }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.element !== null && root.element.interactable
        onClicked: root.press()
    }
}
