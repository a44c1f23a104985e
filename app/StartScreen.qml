import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// What the bearer sees while the application starts, under every other screen.
Rectangle {
    color: ElementPalette.primary

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: ElementIcons.glyph("hospital")
            font.family: ElementIcons.family
            font.pixelSize: 72
            color: ElementPalette.textOnPrimary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Camilleros"
            font.pixelSize: ElementPalette.scaled(32)
            font.bold: true
            color: ElementPalette.textOnPrimary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Traslados de pacientes"
            font.pixelSize: ElementPalette.scaled(18)
            color: ElementPalette.textOnPrimary
        }
    }
}
