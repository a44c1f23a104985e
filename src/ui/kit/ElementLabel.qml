import QtQuick
import QtQuick.Controls
import "."

// Draws a Label element: the system's text through its one translation to Qt rich text, in the
// style's own font like the buttons and fields.
Label {
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    text: element ? element.richText : ""
    textFormat: Text.RichText
    color: element && element.hasColor ? element.color : ElementPalette.text
    font.pixelSize: ElementPalette.bodyPixels
    wrapMode: Text.WordWrap
    Accessible.name: element ? element.plainText : ""
}
