import QtQuick
import QtQuick.Controls
import Camillero.Kit

// A button of the step screen: its caption under an icon, tall enough for a thumb on the move.
ElementButton {
    id: root
    property string glyph: ""
    property int iconPixels: 28
    // The caption's size; `captionScale` (from the screen, 0.8 at the least) draws it smaller.
    property int basePixels: ElementPalette.bodyPixels
    property real captionScale: 1
    // The width its longest caption word needs at `basePixels`: captions break between words,
    // never inside one.
    readonly property real widestWord: longest.width + leftPadding + rightPadding

    TextMetrics {
        id: longest
        font.family: root.font.family
        font.bold: root.font.bold
        font.pixelSize: root.basePixels
        text: (root.captionLabel ? root.captionLabel.plainText : "").split(/\s+/)
              .reduce(function (a, b) { return b.length > a.length ? b : a }, "")
    }

    font.pixelSize: Math.floor(basePixels * Math.max(0.8, Math.min(1, captionScale)))

    implicitHeight: Math.max(ElementPalette.touchTarget, contentItem.implicitHeight + topPadding + bottomPadding)
    font.bold: true

    contentItem: Column {
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.glyph !== ""
            text: ElementIcons.glyph(root.glyph)
            font.family: ElementIcons.family
            font.pixelSize: root.iconPixels
            color: root.enabled ? root.ink : ElementPalette.textDisabled
        }
        Text {
            width: parent.width
            text: !root.captionLabel ? "" : root.captionLabel.styled ? root.captionLabel.richText : root.captionLabel.plainText
            textFormat: root.captionLabel && root.captionLabel.styled ? Text.RichText : Text.PlainText
            font: root.font
            color: root.enabled ? root.ink : ElementPalette.textDisabled
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
