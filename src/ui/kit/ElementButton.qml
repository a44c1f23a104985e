import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "."

// Draws a Button element: pressable while the element is interactable; a press goes to the element,
// which runs the bound action. The caption is the element's "Text" label, the background colour
// its "Image" element when it has one.
Button {
    id: root
    property var element: null
    readonly property var captionLabel: element ? element.caption : null
    readonly property var backgroundImage: element ? element.background : null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    implicitHeight: Math.max(ElementPalette.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(ElementPalette.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    font.pixelSize: ElementPalette.bodyPixels
    Material.background: backgroundImage && backgroundImage.hasColor ? backgroundImage.color : undefined
    text: captionLabel ? captionLabel.plainText : ""
    Accessible.name: text

    contentItem: Text {
        text: root.captionLabel ? root.captionLabel.richText : ""
        textFormat: Text.RichText
        visible: !root.captionLabel || root.captionLabel.shown
        font: root.font
        color: root.captionLabel && root.captionLabel.hasColor ? root.captionLabel.color
             : root.enabled ? ElementPalette.text : ElementPalette.textDisabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    onClicked: if (element) element.click()
}
