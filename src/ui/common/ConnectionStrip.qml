import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// The connection and sync strip: a thin band under the header of every screen of the board, the
// step screen and the scanner, taking its own room so it hides neither the header nor the list.
SpokenPanel {
    id: strip
    required property var ui
    readonly property var picture: element ? element.child("imgConexion") : null
    readonly property var label: element ? element.child("lblConexion") : null

    element: ui.element("ConnectionStrip")
    color: picture && picture.hasColor ? picture.color : ElementPalette.surfaceAlt
    implicitHeight: Math.max(32, row.implicitHeight + ElementPalette.spacing)
    Accessible.role: Accessible.StatusBar
    Accessible.name: label ? label.plainText : ""

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 2 * ElementPalette.spacing
        anchors.rightMargin: 2 * ElementPalette.spacing
        spacing: ElementPalette.spacing

        Text {
            visible: ElementIcons.ready && strip.picture !== null
            text: strip.picture ? ElementIcons.glyph(strip.picture.sprite) : ""
            font.family: ElementIcons.family
            font.pixelSize: 18
            color: caption.color
        }
        ElementLabel {
            id: caption
            Layout.fillWidth: true
            element: strip.label
            font.pixelSize: ElementPalette.smallPixels
            font.bold: true
        }
    }
}
