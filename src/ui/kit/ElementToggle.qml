import QtQuick
import QtQuick.Templates as T

// Draws a Toggle element as a switch, on the bare template: the style's would compile its handle
// and ripple layers only to have them replaced.
T.Switch {
    id: toggle
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    checked: element ? element.on : false
    font.pixelSize: ElementPalette.bodyPixels
    // The style's geometry, which the dialogs are laid out with.
    padding: 8
    spacing: 8
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(ElementPalette.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    contentItem: Text {
        leftPadding: toggle.indicator.width + toggle.spacing
        text: toggle.text
        font: toggle.font
        color: toggle.enabled ? ElementPalette.text : ElementPalette.textDisabled
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    // Drawn here: the style's handle sits on an elevation layer that the software renderer of
    // offscreen runs leaves blank.
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        x: toggle.leftPadding
        y: (toggle.height - height) / 2
        radius: height / 2
        color: toggle.checked ? ElementPalette.primary : ElementPalette.surface
        border.color: toggle.checked ? ElementPalette.primary : ElementPalette.outline
        border.width: 2
        opacity: toggle.enabled ? 1 : 0.5
        Rectangle {
            width: 16; height: 16; radius: 8
            y: 4
            x: toggle.checked ? parent.width - width - 4 : 4
            color: toggle.checked ? ElementPalette.surface : ElementPalette.outline
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    onToggled: {
        if (element)
            element.flip(checked)
        // The element decides; show what it holds, not what was tapped.
        checked = Qt.binding(function () { return toggle.element ? toggle.element.on : false })
    }
}
