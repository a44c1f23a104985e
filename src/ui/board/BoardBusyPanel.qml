import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// Going busy: a reason from the list or typed below, over a scrim that keeps the board untouchable.
ElementPanel {
    id: busy
    required property var ui
    readonly property string base: "MenuManagement/pnlCambioOcupado"

    element: ui.element(base)
    color: ElementPalette.scrim

    PressBlocker { anchors.fill: parent } // presses do not reach the board behind

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * ElementPalette.spacing, 440)
        height: content.implicitHeight + 4 * ElementPalette.spacing
        radius: ElementPalette.radius
        color: ElementPalette.surface

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 2 * ElementPalette.spacing }
            spacing: 2 * ElementPalette.spacing

            ElementLabel {
                element: busy.ui.element(busy.base + "/lblTitulo")
                Layout.fillWidth: true
                font.pixelSize: ElementPalette.titlePixels
                font.bold: true
            }
            ElementPanel {
                element: busy.ui.element(busy.base + "/pnlElementos")
                Layout.fillWidth: true
                implicitHeight: fields.implicitHeight
                ColumnLayout {
                    id: fields
                    anchors { left: parent.left; right: parent.right }
                    spacing: ElementPalette.spacing
                    ElementDropdown {
                        element: busy.ui.element(busy.base + "/pnlElementos/Dropdown")
                        Layout.fillWidth: true
                        label: "Motivo"
                    }
                    ElementInput {
                        element: busy.ui.element(busy.base + "/pnlElementos/txtMotivo")
                        Layout.fillWidth: true
                        label: "Escriba el motivo"
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: false
                spacing: ElementPalette.spacing
                ElementButton {
                    element: busy.ui.element(busy.base + "/btnVolver")
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                }
                ElementButton {
                    element: busy.ui.element(busy.base + "/btnAceptar")
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    font.bold: true
                }
            }
        }
    }
}
