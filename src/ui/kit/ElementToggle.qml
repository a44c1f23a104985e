import QtQuick
import QtQuick.Controls
import "."

// Draws a Toggle element as a switch.
Switch {
    id: toggle
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    checked: element ? element.on : false
    font.pixelSize: ElementPalette.bodyPixels
    implicitHeight: Math.max(ElementPalette.touchTarget, implicitContentHeight + topPadding + bottomPadding)

    onToggled: {
        if (element)
            element.flip(checked)
        // The element decides; show what it holds, not what was tapped.
        checked = Qt.binding(function () { return toggle.element ? toggle.element.on : false })
    }
}
