import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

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

        PressBlocker { anchors.fill: parent }
        ScanKeys { element: screen.el("pnlScan/scannerKeys") }

        // Upright, what is to be read over the camera's window over the buttons. Sideways the
        // window takes the height on the left, a square, and what is to be read and the buttons go
        // beside it, scrolling when they do not fit.
        GridLayout {
            id: grid
            readonly property bool sideways: scan.width > scan.height
            anchors.fill: parent
            anchors.margins: 16
            columns: sideways ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            Item {
                id: titlesAbove
                visible: !grid.sideways
                Layout.fillWidth: true
                Layout.preferredHeight: titles.implicitHeight
            }
            ScanWindow {
                Layout.fillWidth: !grid.sideways
                Layout.fillHeight: true
                Layout.preferredWidth: grid.sideways ? Math.min(grid.height, grid.width * 0.5) : -1
                animator: screen.animator
                notice: screen.el("pnlScan/lblCamara")
                camera: screen.el("pnlScan/imgCamara")
            }
            Item {
                id: buttonsBelow
                visible: !grid.sideways
                Layout.fillWidth: true
                Layout.preferredHeight: buttons.implicitHeight
            }
            Flickable {
                id: beside
                visible: grid.sideways
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: besideColumn.implicitHeight
                interactive: contentHeight > height + 1
                clip: interactive
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { id: besideBar; policy: beside.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                ColumnLayout {
                    id: besideColumn
                    width: beside.width - (beside.interactive ? besideBar.width + 2 : 0)
                    height: Math.max(beside.height, implicitHeight)
                    spacing: 16
                    Item {
                        id: titlesBeside
                        Layout.fillWidth: true
                        Layout.preferredHeight: titles.implicitHeight
                    }
                    Item { Layout.fillHeight: true }
                    Item {
                        id: buttonsBeside
                        Layout.fillWidth: true
                        Layout.preferredHeight: buttons.implicitHeight
                    }
                }
            }
        }

        ColumnLayout {
            id: titles
            parent: grid.sideways ? titlesBeside : titlesAbove
            anchors.fill: parent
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
        }

        // The torch and the typed entry over the way back; sideways all three in a row.
        GridLayout {
            id: buttons
            parent: grid.sideways ? buttonsBeside : buttonsBelow
            anchors.fill: parent
            columns: grid.sideways ? 3 : 2
            rowSpacing: 8
            columnSpacing: 8
            ScanTorch { element: screen.el("pnlScan/btnTorch"); edge: screen.edge }
            ElementButton {
                id: manual
                element: screen.el("pnlScan/btnManual")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: Math.max(64, manual.implicitHeight)
                font.bold: true
                edge: screen.edge
            }
            ElementButton {
                id: back
                element: screen.el("pnlScan/btnBack")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.columnSpan: grid.sideways ? 1 : 2
                Layout.preferredHeight: Math.max(grid.sideways ? 64 : ElementPalette.touchTarget, back.implicitHeight)
                edge: screen.edge
            }
        }
    }

    ScanManualEntry { ui: screen.ui; anchors.fill: parent }
}
