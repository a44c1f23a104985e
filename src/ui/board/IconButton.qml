import QtQuick
import QtQuick.Controls
import "."

// Draws a Button element as a round icon: the picture is the button's "Image" element when it has
// one, else `sprite`; the caption names it for screen readers and, with `showCaption`, under it.
Button {
    id: root
    property var element: null
    property string sprite: ""
    property bool showCaption: false
    readonly property var picture: element ? element.background : null
    readonly property string caption: element && element.caption ? element.caption.plainText : ""
    readonly property bool live: enabled && element !== null && element.handler !== ""

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    flat: true
    padding: 4
    implicitWidth: Math.max(ElementPalette.touchTarget, showCaption ? captionText.implicitWidth + 8 : 0)
    implicitHeight: ElementPalette.touchTarget + (showCaption ? captionText.implicitHeight : 0)
    Accessible.name: caption
    text: caption

    background: Rectangle {
        radius: ElementPalette.radius
        color: root.picture && root.picture.hasColor && root.picture.sprite === "" ? root.picture.color
             : root.down ? ElementPalette.surfaceAlt : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: ElementPalette.accent
    }
    contentItem: Column {
        spacing: 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ElementIcons.glyph(root.picture && root.picture.sprite !== "" ? root.picture.sprite : root.sprite)
            font.family: ElementIcons.font.font.family
            font.pixelSize: 28
            color: !root.live ? ElementPalette.textDisabled
                 : root.picture && root.picture.hasColor && root.picture.sprite !== "" ? root.picture.color
                 : ElementPalette.accent
        }
        Text {
            id: captionText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showCaption
            text: root.caption
            font.pixelSize: 14
            font.bold: true
            color: root.live ? ElementPalette.text : ElementPalette.textDisabled
        }
    }
    // A picture element of its own (the postponed card's "resume"), drawn as part of the icon.
    Item { objectName: root.picture ? root.picture.path : ""; visible: root.picture ? root.picture.shown : false; anchors.fill: parent }

    onClicked: if (element) element.click()
}
