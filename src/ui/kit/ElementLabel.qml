import QtQuick
import "."

// Draws a Label element: the system's text through its one translation to Qt rich text.
Text {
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
