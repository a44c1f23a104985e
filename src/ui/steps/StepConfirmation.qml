import QtQuick
import QtQuick.Layouts
import Camillero.Kit

// A reading confirmed (pnlLecturaCorrecta) or skipped (pnlLecturaSalteada), over the step card
// until "next": what was confirmed, in large type.
ElementPanel {
    id: panel
    required property var ui
    required property string base
    function el(path) { return ui.element("PasosManagement/" + base + "/" + path) }
    readonly property var picture: el("pnlElementos/imgTitle")

    element: ui.element("PasosManagement/" + base)
    color: ElementPalette.surface
    radius: ElementPalette.radius
    border.width: 3
    border.color: picture && picture.hasColor ? picture.color : ElementPalette.divider
    implicitHeight: column.implicitHeight + 2 * 12

    PressBlocker { anchors.fill: parent } // the step under it is done

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ElementImage { element: panel.picture; iconPixels: 40 }
            StepText {
                element: panel.el("lblTitulo")
                Layout.fillWidth: true
                basePixels: ElementPalette.scaled(22)
                font.bold: true
                color: panel.picture && panel.picture.hasColor ? panel.picture.color : ElementPalette.text
            }
        }
        ElementLabel {
            element: panel.el("pnlElementos/imgTitle/Title")
            Layout.fillWidth: true
            font.pixelSize: ElementPalette.smallPixels
            font.bold: true
            color: ElementPalette.textMuted
        }
        StepText {
            element: panel.el("pnlElementos/lblElemento")
            Layout.fillWidth: true
            basePixels: ElementPalette.scaled(22)
            font.bold: true
        }
        Text {
            Layout.fillWidth: true
            text: "Presione SIGUIENTE para continuar."
            wrapMode: Text.Wrap
            color: ElementPalette.textMuted
            font.pixelSize: ElementPalette.bodyPixels
        }
    }
}
