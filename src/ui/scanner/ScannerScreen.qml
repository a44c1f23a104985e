import QtQuick
import QtQuick.Layouts
import "."

// The code scanner (ScanManagement) over the step screen: what is to be read, the camera's window
// with its moving scan line, the torch, and the ways to type the code or go back. The typed entry
// opens above it.
ElementPanel {
    id: screen
    required property var ui
    function el(path) { return ui.element("ScanManagement/" + path) }
    readonly property var animator: el("pnlScan/ScanLineAnimator")

    element: ui.element("ScanManagement")
    anchors.fill: parent

    ElementPanel {
        id: scan
        element: screen.el("pnlScan")
        anchors.fill: parent
        color: "#102027"

        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            ElementLabel {
                element: screen.el("pnlScan/tituloFormulario")
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                font.letterSpacing: 1
                color: "#cfd8dc"
            }
            ElementLabel {
                element: screen.el("pnlScan/tituloDestino")
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 18
                font.bold: true
                color: "#ffffff"
            }
            ElementLabel {
                element: screen.el("pnlScan/destino")
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 22
                font.bold: true
                color: "#80cbc4"
            }

            ScanWindow {
                Layout.fillWidth: true
                Layout.fillHeight: true
                animator: screen.animator
                notice: screen.el("pnlScan/lblCamara")
                camera: screen.el("pnlScan/imgCamara")
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ScanTorch { element: screen.el("pnlScan/btnTorch") }
                ElementButton {
                    element: screen.el("pnlScan/btnManual")
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                    font.bold: true
                }
            }
            ElementButton {
                element: screen.el("pnlScan/btnBack")
                Layout.fillWidth: true
                Layout.preferredHeight: ElementPalette.touchTarget
            }
        }
    }

    ScanManualEntry { ui: screen.ui; anchors.fill: parent }
}
