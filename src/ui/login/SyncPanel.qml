import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import "."

// A synchronisation panel in the hospital colours. The full one explains the first, longer
// synchronisation; the quiet one (a device that has synchronised before) only names the app.
ElementPanel {
    id: sync
    property bool quiet: false
    property bool busy: false // the catalogue is loading

    anchors.fill: parent
    color: ElementPalette.primary

    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 2 * 24
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: ElementIcons.glyph("hospital")
            font.family: ElementIcons.font.font.family
            font.pixelSize: sync.quiet ? 56 : 72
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
            visible: !sync.quiet
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Sincronizando los datos del hospital.\nLa primera vez puede tardar unos minutos."
            font.pixelSize: ElementPalette.scaled(18)
            color: ElementPalette.textOnPrimary
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: sync.busy
            running: visible
            Material.accent: ElementPalette.textOnPrimary
        }
    }

    Label {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * 24
        horizontalAlignment: Text.AlignHCenter
        visible: sync.quiet
        text: "Actualizando datos…"
        font.pixelSize: ElementPalette.bodyPixels
        color: ElementPalette.textOnPrimary
        wrapMode: Text.WordWrap
    }
}
