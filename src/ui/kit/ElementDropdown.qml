import QtQuick
import QtQuick.Controls
import "."

// Draws a Dropdown element: its options, with the shown value the element last refreshed.
ComboBox {
    id: box
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    model: element ? element.options : []
    currentIndex: element ? element.selectedIndex : -1
    displayText: element ? element.shownText : ""
    font.pixelSize: ElementPalette.bodyPixels
    implicitHeight: Math.max(ElementPalette.touchTarget, implicitContentHeight + topPadding + bottomPadding)

    // Drawn here: the style's box sits on an elevation layer that the software renderer of
    // offscreen runs leaves blank.
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: ElementPalette.touchTarget
        radius: ElementPalette.radius / 2
        color: ElementPalette.surface
        border.color: box.visualFocus ? ElementPalette.accent : ElementPalette.divider
        border.width: box.visualFocus ? 2 : 1
    }

    onActivated: function (index) {
        if (element)
            element.choose(index)
        // The element decides; show what it holds, not what was tapped.
        currentIndex = Qt.binding(function () { return box.element ? box.element.selectedIndex : -1 })
    }
}
