import QtQuick
import QtQuick.Templates as T

// Draws a Button element: pressable while the element is interactable; a press goes to the element,
// which runs the bound action. The caption is the element's "Text" label, the background colour
// its "Image" element when it has one, else the palette's primary colour. On the bare template:
// the style's button would compile and load its elevation and ripple layers only to be replaced.
T.Button {
    id: root
    property var element: null
    readonly property var captionLabel: element ? element.caption : null
    readonly property var backgroundImage: element ? element.background : null
    readonly property color fill: backgroundImage && backgroundImage.hasColor ? backgroundImage.color
                                                                               : ElementPalette.primary
    // Dark or light caption, whichever reads on the fill (relative luminance, WCAG).
    readonly property real fillLuminance: {
        function channel(c) { return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4) }
        return 0.2126 * channel(fill.r) + 0.7152 * channel(fill.g) + 0.0722 * channel(fill.b)
    }
    readonly property color ink: fillLuminance > 0.179 ? ElementPalette.text : ElementPalette.textOnPrimary
    // A light fill does not show the button's edge against the light screens (under 3:1): it gets
    // an outline that does.
    readonly property bool outlined: fillLuminance > 0.3
    // The edge drawn round the button; a dark screen gives its buttons a light one.
    property color edge: outlined ? ElementPalette.outline : "transparent"

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    // The style's button geometry, which every screen is laid out with.
    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: 8
    implicitHeight: Math.max(ElementPalette.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(ElementPalette.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    font.pixelSize: ElementPalette.bodyPixels
    font.capitalization: Font.MixedCase // captions stay as the system wrote them
    // Drawn here rather than by the style's elevation layer, which the software renderer of
    // offscreen runs (tests, screenshots) leaves blank.
    background: Rectangle {
        implicitHeight: ElementPalette.touchTarget
        implicitWidth: ElementPalette.touchTarget
        radius: ElementPalette.radius / 2
        color: !root.enabled ? ElementPalette.surfaceAlt : root.down ? Qt.darker(root.fill, 1.15) : root.fill
        border.color: root.visualFocus ? ElementPalette.accent
                    : root.enabled ? root.edge : "transparent"
        border.width: root.visualFocus ? 2 : 1
    }
    text: captionLabel ? captionLabel.plainText : ""
    Accessible.name: text
    Accessible.ignored: !visible

    contentItem: Text {
        // Rich text only for a caption with markup: a plain one lays out far cheaper.
        text: !root.captionLabel ? "" : root.captionLabel.styled ? root.captionLabel.richText : root.captionLabel.plainText
        textFormat: root.captionLabel && root.captionLabel.styled ? Text.RichText : Text.PlainText
        visible: !root.captionLabel || root.captionLabel.shown
        font: root.font
        color: root.captionLabel && root.captionLabel.hasColor ? root.captionLabel.color
             : root.enabled ? root.ink : ElementPalette.textDisabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    onClicked: if (element) element.click()
}
