import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// A reason panel: postponing or cancelling a transfer (pnlPausar, pnlCancelar), and on the step
// screen skipping a reading, delaying and cancelling. A reason from the list or typed below, the
// transfer in full under it, and the two buttons, over a scrim that keeps what is behind
// untouchable. The reason comes first so the keyboard never covers it. Sideways the buttons go
// in a column beside the reason, which keeps the height to be scrolled through.
ElementPanel {
    id: sheet
    required property var ui
    required property string base
    readonly property bool sideways: width > height

    element: ui.element(base)
    color: ElementPalette.scrim

    PressBlocker { anchors.fill: parent } // presses do not reach the board behind

    Rectangle {
        anchors.fill: parent
        anchors.margins: ElementPalette.spacing
        radius: ElementPalette.radius
        color: ElementPalette.background

        GridLayout {
            anchors.fill: parent
            anchors.margins: ElementPalette.spacing
            columns: sheet.sideways ? 2 : 1
            rowSpacing: ElementPalette.spacing
            columnSpacing: ElementPalette.spacing

            ElementLabel {
                element: sheet.ui.element(sheet.base + "/lblTitulo")
                Layout.columnSpan: sheet.sideways ? 2 : 1
                Layout.fillWidth: true
                font.pixelSize: ElementPalette.titlePixels
                font.bold: true
            }
            // What the reason is for, on a panel that names it (the reading skipped).
            ElementLabel {
                element: sheet.element ? sheet.element.optionalChild("lblTipoCodigo") : null // a skipped reading's only
                Layout.columnSpan: sheet.sideways ? 2 : 1
                Layout.fillWidth: true
                font.bold: true
                color: ElementPalette.accent
            }

            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: fields.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: fields
                    width: scroller.width
                    spacing: ElementPalette.spacing
                    ElementPanel {
                        element: sheet.ui.element(sheet.base + "/pnlElementos")
                        Layout.fillWidth: true
                        implicitHeight: reason.implicitHeight
                        ColumnLayout {
                            id: reason
                            anchors { left: parent.left; right: parent.right }
                            spacing: ElementPalette.spacing
                            ElementDropdown {
                                element: sheet.ui.element(sheet.base + "/pnlElementos/Dropdown")
                                Layout.fillWidth: true
                                label: "Motivo"
                            }
                            ElementInput {
                                element: sheet.ui.element(sheet.base + "/pnlElementos/txtMotivo")
                                Layout.fillWidth: true
                                label: "Escriba el motivo"
                            }
                        }
                    }
                    TrasladoPanel {
                        element: sheet.ui.element(sheet.base + "/Traslado")
                        Layout.fillWidth: true
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: !sheet.sideways
                Layout.fillHeight: false
                Layout.preferredWidth: sheet.sideways ? Math.round(sheet.width * 0.3) : -1
                Layout.alignment: Qt.AlignBottom // where the thumb is
                columns: sheet.sideways ? 1 : 2
                rowSpacing: ElementPalette.spacing
                columnSpacing: ElementPalette.spacing
                ElementButton {
                    element: sheet.ui.element(sheet.base + "/btnVolver")
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
                ElementButton {
                    element: sheet.ui.element(sheet.base + "/btnAceptar")
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    font.bold: true
                }
            }
        }
    }
}
