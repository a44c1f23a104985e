import QtQuick
import QtQuick.Layouts
import Camillero.Kit

// What the step asks: the action in large type, what to read, and the element to find; the
// notice of a site without a code; and how long the transfer has been under way.
Rectangle {
    id: card
    required property var ui
    function el(path) { return ui.element("PasosManagement/pnlPaso/" + path) }
    // Below 1 where the window is short: the large texts give up that much of their size.
    property real squeeze: 1
    // A copy drawn nowhere, that measures the card at full size: its items carry no path.
    property bool probe: false
    readonly property string noPath: ""
    function pathOf(element) { return probe || !element ? noPath : element.path }

    color: ElementPalette.surface
    radius: ElementPalette.radius
    border.color: ElementPalette.divider
    implicitHeight: column.implicitHeight + 2 * 12

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            ElementLabel {
                element: card.el("lblTitleElemento")
                objectName: card.pathOf(element)
                Layout.fillWidth: true
                font.pixelSize: ElementPalette.smallPixels
                font.bold: true
                font.letterSpacing: 1
                color: ElementPalette.textMuted
            }
            Text {
                text: ElementIcons.glyph("reloj")
                font.family: ElementIcons.family
                font.pixelSize: 16
                color: ElementPalette.textMuted
            }
            ElementLabel {
                element: card.el("lblTiempo")
                objectName: card.pathOf(element)
                wrapMode: Text.NoWrap
                font.pixelSize: ElementPalette.smallPixels
                color: ElementPalette.textMuted
            }
        }
        StepText {
            element: card.el("lblAccion")
            objectName: card.pathOf(element)
            Layout.fillWidth: true
            basePixels: ElementPalette.scaled(24)
            squeeze: card.squeeze
            font.bold: true
        }
        StepText {
            element: card.el("lblLea")
            objectName: card.pathOf(element)
            Layout.fillWidth: true
            visible: element ? element.shown && element.text !== "" : false
            basePixels: ElementPalette.scaled(18)
            squeeze: card.squeeze
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: elemento.implicitHeight + 16
            radius: ElementPalette.radius / 2
            color: ElementPalette.surfaceAlt
            StepText {
                id: elemento
                element: card.el("lblElemento")
                objectName: card.pathOf(element)
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                basePixels: ElementPalette.scaled(22)
                squeeze: card.squeeze
                font.bold: true
                color: ElementPalette.primary
            }
        }
        ElementPanel {
            element: card.el("pnlNoCode")
            objectName: card.pathOf(element)
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: notice.implicitHeight + 12
            radius: ElementPalette.radius / 2
            color: "#e3f2fd"
            RowLayout {
                id: notice
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                spacing: 8
                Text {
                    text: ElementIcons.glyph("info")
                    font.family: ElementIcons.family
                    font.pixelSize: 22
                    color: ElementPalette.accent
                }
                ElementLabel {
                    element: card.el("pnlNoCode/lblNoCode")
                    objectName: card.pathOf(element)
                    Layout.fillWidth: true
                }
            }
        }
    }
}
