import QtQuick
import QtQuick.Controls
import Camillero.Kit

// One status chip: its colour is the indicator image's, its text the indicator label's, and the
// whole chip is the button that acts on it. A mark beside the text, when the chip has one, says
// that its change has not reached the service yet.
Button {
    id: chip
    property var button: null
    property var image: null
    property var label: null
    property var mark: null
    readonly property bool marked: mark ? mark.shown : false
    property string accessibleName: ""
    // Only as tall as a finger needs, where height is short (sideways).
    property bool compact: false

    objectName: button ? button.path : ""
    visible: button ? button.shown : false
    enabled: button ? button.interactable : false
    implicitHeight: Math.max(ElementPalette.touchTarget + (compact ? 0 : 8), contentItem.implicitHeight + 2 * ElementPalette.spacing)
    padding: ElementPalette.spacing
    Accessible.name: accessibleName + ": " + (label ? label.plainText : "") + (marked ? ", sin enviar" : "")

    background: Rectangle {
        radius: ElementPalette.radius
        color: chip.image ? chip.image.color : ElementPalette.surfaceAlt
        border.width: chip.visualFocus ? 2 : 0
        border.color: ElementPalette.accent
        // The image element also carries the objectName its path gives.
        Item { objectName: chip.image ? chip.image.path : ""; visible: chip.image ? chip.image.shown : false; anchors.fill: parent }
    }
    contentItem: BoardIndicatorContent { label: chip.label; mark: chip.mark; marked: chip.marked }
    onClicked: if (button) button.click()
}
