import QtQuick
import QtQuick.Controls

// Draws a Label element: the system's text through its one translation to Qt rich text (or as
// plain text when it has no markup), in the style's own font like the buttons and fields.
Label {
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    text: !element ? "" : element.styled ? element.richText : element.plainText
    textFormat: element && element.styled ? Text.RichText : Text.PlainText
    color: element && element.hasColor ? element.color : ElementPalette.text
    font.pixelSize: ElementPalette.bodyPixels
    wrapMode: Text.WordWrap
    Accessible.name: element ? element.plainText : ""
    Accessible.ignored: !visible
}
