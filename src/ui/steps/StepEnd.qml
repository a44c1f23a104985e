import QtQuick
import QtQuick.Layouts
import Camillero.Kit

// The end of the transfer (pnlFinalizadoCancelado), finished or cancelled, and the way back to the
// board.
StepOutcome {
    id: panel
    required property var ui
    function el(path) { return ui.element("PasosManagement/pnlFinalizadoCancelado/" + path) }

    element: ui.element("PasosManagement/pnlFinalizadoCancelado")
    transfer: el("Traslado")
    button: el("btnTerminar")
    glyph: "home"

    Repeater {
        model: [["imgFinalizado", "lblFinalizado"], ["imgCancelado", "lblCancelado"]]
        ColumnLayout {
            id: outcome
            required property var modelData
            readonly property var image: panel.el(modelData[0])
            visible: image ? image.shown : false
            Layout.fillWidth: true
            Layout.topMargin: panel.sideways ? 0 : 16
            spacing: 4
            ElementImage { element: outcome.image; iconPixels: panel.sideways ? 56 : 88; Layout.alignment: Qt.AlignHCenter }
            ElementLabel {
                element: panel.el(outcome.modelData[1])
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: ElementPalette.scaled(24)
                font.bold: true
                color: outcome.image && outcome.image.hasColor ? outcome.image.color : ElementPalette.text
            }
        }
    }
}
