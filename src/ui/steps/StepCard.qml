import QtQuick
import QtQuick.Layouts
import "."

// What the step asks: the action in large type, what to read, and the element to find; the
// notice of a site without a code; and how long the transfer has been under way.
Rectangle {
    id: card
    required property var ui
    function el(path) { return ui.element("PasosManagement/pnlPaso/" + path) }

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
                wrapMode: Text.NoWrap
                font.pixelSize: ElementPalette.smallPixels
                color: ElementPalette.textMuted
            }
        }
        ElementLabel {
            element: card.el("lblAccion")
            Layout.fillWidth: true
            font.pixelSize: ElementPalette.scaled(24)
            font.bold: true
        }
        ElementLabel {
            element: card.el("lblLea")
            Layout.fillWidth: true
            visible: element ? element.shown && element.text !== "" : false
            font.pixelSize: ElementPalette.scaled(18)
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: elemento.implicitHeight + 16
            radius: ElementPalette.radius / 2
            color: ElementPalette.surfaceAlt
            ElementLabel {
                id: elemento
                element: card.el("lblElemento")
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                font.pixelSize: ElementPalette.scaled(22)
                font.bold: true
                color: ElementPalette.primary
            }
        }
        ElementPanel {
            element: card.el("pnlNoCode")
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
                    Layout.fillWidth: true
                }
            }
        }
    }
}
