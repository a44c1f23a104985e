import QtQuick
import QtQuick.Controls
import "."

// One status chip: its colour is the indicator image's, its text the indicator label's, and the
// whole chip is the button that acts on it.
Button {
    id: chip
    property var button: null
    property var image: null
    property var label: null
    property string accessibleName: ""

    objectName: button ? button.path : ""
    visible: button ? button.shown : false
    enabled: button ? button.interactable : false
    implicitHeight: Math.max(ElementPalette.touchTarget + 8, text.implicitHeight + 2 * ElementPalette.spacing)
    padding: ElementPalette.spacing
    Accessible.name: accessibleName + ": " + (label ? label.plainText : "")

    background: Rectangle {
        radius: ElementPalette.radius
        color: chip.image ? chip.image.color : ElementPalette.surfaceAlt
        border.width: chip.visualFocus ? 2 : 0
        border.color: ElementPalette.accent
        // The image element also carries the objectName its path gives.
        Item { objectName: chip.image ? chip.image.path : ""; visible: chip.image ? chip.image.shown : false; anchors.fill: parent }
    }
    contentItem: ElementLabel {
        id: text
        element: chip.label
        color: ElementPalette.textOnPrimary // every indicator colour is dark enough for white text
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: if (button) button.click()
}
