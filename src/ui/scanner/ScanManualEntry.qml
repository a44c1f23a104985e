import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// Typing the code by hand (pnlManual): what is to be read, the field, and the two ways on.
ElementPanel {
    id: panel
    required property var ui
    function el(path) { return ui.element("ScanManagement/pnlManual/" + path) }

    element: ui.element("ScanManagement/pnlManual")
    color: ElementPalette.background

    PressBlocker { anchors.fill: parent }

    // Scrolls when the window is too short for it (sideways, large text).
    Flickable {
        id: view
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        interactive: contentHeight > height + 1
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: view.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        // Upright what is to be read over the field and its buttons; sideways side by side, so
        // the field and ACEPTAR stay in the short window.
        GridLayout {
            id: column
            readonly property bool sideways: panel.width > panel.height
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            columns: sideways ? 2 : 1
            columnSpacing: 16
            rowSpacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 12
                ElementLabel {
                    element: panel.el("lblTitulo")
                    Layout.fillWidth: true
                    font.pixelSize: ElementPalette.titlePixels
                    font.bold: true
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ElementImage { element: panel.el("pnlElementos/imgTitle"); iconPixels: 28 }
                    ElementLabel {
                        element: panel.el("pnlElementos/imgTitle/Title")
                        Layout.fillWidth: true
                        font.bold: true
                        color: ElementPalette.textMuted
                    }
                }
                ElementLabel {
                    element: panel.el("pnlElementos/lblElemento")
                    Layout.fillWidth: true
                    font.pixelSize: ElementPalette.scaled(22)
                    font.bold: true
                    color: ElementPalette.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 12
                ElementInput {
                    element: panel.el("txtCodigo")
                    Layout.fillWidth: true
                    font.pixelSize: ElementPalette.titlePixels
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    // As tall as the caption that wraps ("USAR LA CÁMARA" on a small phone).
                    ElementButton {
                        id: volver
                        element: panel.el("btnVolverManual")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: Math.max(56, volver.implicitHeight, seleccionar.implicitHeight)
                    }
                    ElementButton {
                        id: seleccionar
                        element: panel.el("btnSeleccionar")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: Math.max(56, volver.implicitHeight, seleccionar.implicitHeight)
                        font.bold: true
                    }
                }
            }
        }
    }
}
