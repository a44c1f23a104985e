import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// The end of the transfer (pnlFinalizadoCancelado), finished or cancelled, and the way back to the
// board.
ElementPanel {
    id: panel
    required property var ui
    function el(path) { return ui.element("PasosManagement/pnlFinalizadoCancelado/" + path) }

    element: ui.element("PasosManagement/pnlFinalizadoCancelado")
    color: ElementPalette.background

    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: ElementPalette.spacing
        spacing: ElementPalette.spacing

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 4
            Repeater {
                model: [["imgFinalizado", "lblFinalizado"], ["imgCancelado", "lblCancelado"]]
                ColumnLayout {
                    required property var modelData
                    readonly property var image: panel.el(modelData[0])
                    visible: image ? image.shown : false
                    Layout.fillWidth: true
                    spacing: 4
                    ElementImage { element: image; iconPixels: 88; Layout.alignment: Qt.AlignHCenter }
                    ElementLabel {
                        element: panel.el(modelData[1])
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: ElementPalette.scaled(24)
                        font.bold: true
                        color: image && image.hasColor ? image.color : ElementPalette.text
                    }
                }
            }
        }
        Flickable {
            id: details
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: traslado.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            TrasladoPanel { id: traslado; element: panel.el("Traslado"); width: details.width }
        }
        StepButton {
            element: panel.el("btnTerminar")
            glyph: "home"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
        }
    }
}
