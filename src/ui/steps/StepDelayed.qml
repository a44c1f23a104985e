import QtQuick
import QtQuick.Layouts
import Camillero.Kit

// The transfer delayed (pnlDemorado): the reason, the transfer in full, and the way to end it.
StepOutcome {
    id: panel
    required property var ui
    function el(path) { return ui.element("PasosManagement/pnlDemorado/" + path) }

    element: ui.element("PasosManagement/pnlDemorado")
    transfer: el("Traslado")
    button: el("btnTerminarDemora")
    glyph: "reanudar"

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: head.implicitHeight + 24
        radius: ElementPalette.radius
        color: "#fff3e0"
        border.color: "#b34700"
        ColumnLayout {
            id: head
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
            spacing: 4
            RowLayout {
                spacing: 8
                Text {
                    text: ElementIcons.glyph("pausar")
                    font.family: ElementIcons.family
                    font.pixelSize: 32
                    color: "#b34700"
                }
                ElementLabel {
                    element: panel.el("lblTitulo")
                    Layout.fillWidth: true
                    font.pixelSize: ElementPalette.scaled(22)
                    font.bold: true
                    color: "#8a3600"
                }
            }
            ElementLabel { element: panel.el("txtDemora"); Layout.fillWidth: true; font.pixelSize: ElementPalette.scaled(18) }
        }
    }
}
