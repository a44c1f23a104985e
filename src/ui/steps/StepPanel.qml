import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// The step panel (pnlPaso): the step card at the top, the transfer in full under it, and the
// buttons at the bottom where a thumb reaches them: reading and "next" large, then skip, delay
// and cancel.
ElementPanel {
    id: step
    required property var ui
    function el(path) { return ui.element("PasosManagement/" + path) }

    element: el("pnlPaso")
    color: ElementPalette.background

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: ElementPalette.spacing
        spacing: ElementPalette.spacing

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(card.implicitHeight, correcta.visible ? correcta.implicitHeight : 0,
                                     salteada.visible ? salteada.implicitHeight : 0)
            StepCard { id: card; ui: step.ui; anchors.fill: parent }
            StepConfirmation { id: correcta; ui: step.ui; base: "pnlLecturaCorrecta"; anchors.fill: parent }
            StepConfirmation { id: salteada; ui: step.ui; base: "pnlLecturaSalteada"; anchors.fill: parent }
        }

        Flickable {
            id: details
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: traslado.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: details.contentHeight > details.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            TrasladoPanel {
                id: traslado
                element: step.el("pnlPaso/Traslado")
                width: details.width
                onHeightChanged: details.reveal()
            }

            // Brings the section the step is about (the panel's tag) into view.
            function reveal() {
                const at = traslado.element ? find(traslado, traslado.element.path + "/" + traslado.element.tag) : null
                if (!at)
                    return
                const top = at.mapToItem(traslado, 0, 0).y - ElementPalette.spacing
                const bottom = top + at.height + 2 * ElementPalette.spacing
                if (top < contentY || bottom > contentY + height)
                    contentY = Math.max(0, Math.min(top, contentHeight - height))
            }
            function find(item, name) {
                if (item.objectName === name)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i], name)
                    if (found)
                        return found
                }
                return null
            }
            Connections {
                target: traslado.element
                function onTagChanged() { Qt.callLater(details.reveal) }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: ElementPalette.spacing
            StepButton {
                element: step.el("pnlPaso/btnLeer")
                glyph: "scan"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 72
            }
            StepButton {
                element: step.el("pnlPaso/btnProximo")
                glyph: "arrow_forward"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 72
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ElementPalette.spacing
            Repeater {
                model: [["btnNoLectura", "block"], ["btnDemorar", "pausar"], ["btnCancelar", "cancelar"]]
                StepButton {
                    required property var modelData
                    element: step.el("pnlPaso/" + modelData[0])
                    glyph: modelData[1]
                    iconPixels: 20
                    font.pixelSize: 14
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
        }
    }
}
