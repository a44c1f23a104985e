import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// The data service's loading panel: a card with a spinner over whatever is below while the
// catalogue loads. Over a synchronisation panel, which says the same in its own words, it only
// keeps touches away: a dimming layer or a card there would cover or fade that panel's text.
ElementPanel {
    id: loading
    required property var ui
    readonly property bool overSync: shownInTree(ui.element("LoginManagement/pnlSincronizacion"))
                                     || shownInTree(ui.element("LoginManagement/pnlSincronizacionQuiet"))
    function shownInTree(panel) { return panel ? panel.shownInTree : false }

    anchors.fill: parent
    color: overSync ? "transparent" : ElementPalette.scrim
    element: ui.element("GenericDataManagement/pnlLoading")

    PressBlocker { anchors.fill: parent }

    Rectangle {
        visible: !loading.overSync
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * 32, 360)
        height: content.implicitHeight + 2 * 24
        radius: 16
        color: ElementPalette.surface

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: loading.visible
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Cargando datos…"
                font.pixelSize: ElementPalette.bodyPixels
                color: ElementPalette.text
            }
        }
    }
}
