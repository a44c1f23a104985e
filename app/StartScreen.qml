import QtQuick
import QtQuick.Controls
import Camillero.Kit

// What the bearer sees while the application starts, under every other screen. Positioned by a
// column rather than a layout, so the first frame does not load the layouts; its texts take whole
// pixels as a layout gives them (they are fractional at high pixel ratios, and draw blurred).
Rectangle {
    color: ElementPalette.primary

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            height: Math.ceil(implicitHeight)
            text: ElementIcons.glyph("hospital")
            font.family: ElementIcons.family
            font.pixelSize: 72
            color: ElementPalette.textOnPrimary
        }
        Label {
            width: parent.width
            height: Math.ceil(implicitHeight)
            horizontalAlignment: Text.AlignHCenter
            text: "Camilleros"
            font.pixelSize: ElementPalette.scaled(32)
            font.bold: true
            color: ElementPalette.textOnPrimary
        }
        Label {
            width: parent.width
            height: Math.ceil(implicitHeight)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Traslados de pacientes"
            font.pixelSize: ElementPalette.scaled(18)
            color: ElementPalette.textOnPrimary
        }
    }
}
