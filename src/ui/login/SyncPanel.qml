import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Camillero.Kit

// A synchronisation panel in the hospital colours. The full one explains the first, longer
// synchronisation, and after a failed one says what failed and offers to try again; the quiet one
// (a device that has synchronised before) only names the app. Its content scrolls in a window too
// short for it.
ElementPanel {
    id: sync
    required property var ui
    property bool quiet: false
    readonly property var loading: ui.element("GenericDataManagement/pnlLoading")
    readonly property bool busy: loading ? loading.shown : false // the catalogue is loading
    // The quiet panel has neither.
    readonly property var error: element ? element.optionalChild("lblError") : null
    readonly property bool failed: error ? error.shown : false
    readonly property bool compact: height < 480

    anchors.fill: parent
    color: ElementPalette.primary

    PressBlocker { anchors.fill: parent }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 2 * 24)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(scroller.width - 2 * 24, 440)
            spacing: sync.compact ? 8 : 16

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: ElementIcons.glyph("hospital")
                font.family: ElementIcons.family
                font.pixelSize: sync.compact ? 40 : sync.quiet ? 56 : 72
                color: ElementPalette.textOnPrimary
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Camilleros"
                font.pixelSize: ElementPalette.scaled(sync.compact ? 24 : 32)
                font.bold: true
                color: ElementPalette.textOnPrimary
                wrapMode: Text.WordWrap
            }
            Label {
                Layout.fillWidth: true
                visible: !sync.quiet && !sync.failed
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
            // After a failed first synchronisation: what failed, and the way on.
            ElementLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: ElementPalette.textOnPrimary
                font.pixelSize: ElementPalette.scaled(18)
                element: sync.error
            }
            ElementButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(content.width, 320)
                Layout.minimumHeight: 56
                font.bold: true
                element: sync.element ? sync.element.optionalChild("btnReintentar") : null
            }
        }
    }

    Label {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: sync.compact ? 12 : 32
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
