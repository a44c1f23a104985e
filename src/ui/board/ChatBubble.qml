import QtQuick
import QtQuick.Layouts
import "."

// One chat bubble (prefabMensajeConsola, prefabMensajeUsuario): the console's on the left, the
// bearer's own on the right, each with its text and when it was written.
ElementPanel {
    id: bubble
    readonly property bool mine: element ? element.name === "prefabMensajeUsuario" : false
    readonly property var fondo: element ? element.child("imgFondo") : null

    implicitHeight: box.height + ElementPalette.spacing / 2

    ElementImage {
        id: box
        element: bubble.fondo
        width: Math.min(bubble.width * 0.82, Math.max(texts.implicitWidth, 120) + 2 * ElementPalette.spacing)
        height: texts.implicitHeight + ElementPalette.spacing * 1.5
        anchors.right: bubble.mine ? parent.right : undefined
        anchors.left: bubble.mine ? undefined : parent.left

        Rectangle {
            anchors.fill: parent
            radius: ElementPalette.radius * 1.5
            color: bubble.mine ? "#d7ebe8" : ElementPalette.surface
            border.color: bubble.mine ? "transparent" : ElementPalette.divider
        }
        ColumnLayout {
            id: texts
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: ElementPalette.spacing }
            anchors.topMargin: ElementPalette.spacing * 0.75
            spacing: 2
            ElementLabel {
                id: message
                element: bubble.fondo ? bubble.fondo.child("txtMensaje") : null
                Layout.fillWidth: true
                Layout.maximumWidth: bubble.width * 0.82 - 2 * ElementPalette.spacing
            }
            ElementLabel {
                element: bubble.fondo ? bubble.fondo.child("txtFechaHora") : null
                Layout.alignment: Qt.AlignRight
                wrapMode: Text.NoWrap
                font.pixelSize: 14
                color: ElementPalette.textMuted
            }
        }
    }
}
