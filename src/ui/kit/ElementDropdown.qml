import QtQuick
import QtQuick.Controls

// Draws a Dropdown element: its options, with the shown value the element last refreshed, in an
// outlined box with an optional name above it.
ComboBox {
    id: box
    property var element: null
    property string label: ""
    readonly property real boxTop: caption.visible ? caption.implicitHeight + 4 : 0

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    model: element ? element.options : []
    currentIndex: element ? element.selectedIndex : -1
    displayText: element ? element.shownText : ""
    font.pixelSize: ElementPalette.bodyPixels
    topInset: boxTop // the name sits above the box
    topPadding: boxTop + 8
    bottomPadding: 8
    implicitHeight: boxTop + Math.max(ElementPalette.touchTarget, implicitContentHeight + 16)
    Accessible.name: label
    Accessible.ignored: !visible

    // Drawn here: the style's box sits on an elevation layer that the software renderer of
    // offscreen runs leaves blank.
    background: Rectangle {
        implicitWidth: 120
        radius: ElementPalette.radius / 2
        color: box.enabled ? ElementPalette.surface : ElementPalette.surfaceAlt
        border.color: box.visualFocus ? ElementPalette.accent : ElementPalette.outline
        border.width: box.visualFocus ? 2 : 1
    }
    contentItem: Text {
        leftPadding: 12
        rightPadding: box.indicator ? box.indicator.width : 0
        text: box.displayText
        font: box.font
        color: box.enabled ? ElementPalette.text : ElementPalette.textDisabled
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    Text {
        id: caption
        visible: box.label !== ""
        width: box.width
        text: box.label
        font.pixelSize: ElementPalette.smallPixels
        font.bold: true
        color: ElementPalette.text
        wrapMode: Text.WordWrap
    }

    onActivated: function (index) {
        if (element)
            element.choose(index)
        // The element decides; show what it holds, not what was tapped.
        currentIndex = Qt.binding(function () { return box.element ? box.element.selectedIndex : -1 })
    }
}
