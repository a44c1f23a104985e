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
    // On the dark camera screen a button's fill alone does not show its edge.
    readonly property color edge: "#b0bec5"

    element: ui.element("ScanManagement")
    anchors.fill: parent

    ElementPanel {
        id: scan
        element: screen.el("pnlScan")
        anchors.fill: parent
        color: "#102027"

        MouseArea { anchors.fill: parent }

        // Upright, the camera's window over the buttons; sideways, the buttons beside it, so the
        // window keeps its room and no caption is squeezed.
        GridLayout {
            id: grid
            readonly property bool sideways: scan.width > scan.height
            anchors.fill: parent
            anchors.margins: 16
            columns: sideways ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 8

                ElementLabel {
                    element: screen.el("pnlScan/tituloFormulario")
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: ElementPalette.smallPixels
                    font.letterSpacing: 1
                    color: "#cfd8dc"
                }
                ElementLabel {
                    element: screen.el("pnlScan/tituloDestino")
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: ElementPalette.scaled(18)
                    font.bold: true
                    color: "#ffffff"
                }
                ElementLabel {
                    element: screen.el("pnlScan/destino")
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: ElementPalette.scaled(22)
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
            }

            ColumnLayout {
                Layout.fillWidth: !grid.sideways
                Layout.preferredWidth: grid.sideways ? Math.min(260, scan.width * 0.4) : -1
                Layout.alignment: Qt.AlignBottom
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ScanTorch { element: screen.el("pnlScan/btnTorch"); edge: screen.edge }
                    ElementButton {
                        id: manual
                        element: screen.el("pnlScan/btnManual")
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(64, manual.implicitHeight)
                        font.bold: true
                        edge: screen.edge
                    }
                }
                ElementButton {
                    id: back
                    element: screen.el("pnlScan/btnBack")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(ElementPalette.touchTarget, back.implicitHeight)
                    edge: screen.edge
                }
            }
        }
    }

    ScanManualEntry { ui: screen.ui; anchors.fill: parent }
}
