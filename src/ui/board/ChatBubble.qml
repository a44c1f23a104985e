import QtQuick
import Camillero.Kit

// One chat bubble (prefabMensajeConsola, prefabMensajeUsuario): the console's on the left, the
// bearer's own on the right, each with its text and when it was written; the bearer's carry the
// mark of whether the service has them yet.
ElementPanel {
    id: bubble
    readonly property bool mine: element ? element.name === "prefabMensajeUsuario" : false
    readonly property var fondo: element ? element.child("imgFondo") : null

    implicitHeight: box.height + ElementPalette.spacing / 2
    // One item for a screen reader (kit::installAccessibility): who wrote it, what, when, and
    // for the bearer's own whether the service has it; the side and colour say who only to the eye.
    readonly property bool spokenAsOne: true
    Accessible.role: Accessible.ListItem
    Accessible.name: (mine ? "Usted: " : "Consola: ") + (message.element ? message.element.plainText : "")
                     + (stamp.element ? ", " + stamp.element.plainText : "")
                     + (mark.visible ? ", " + mark.Accessible.name : "")

    ElementImage {
        id: box
        element: bubble.fondo
        width: Math.min(bubble.width * 0.82, Math.max(message.implicitWidth, footer.implicitWidth, 120) + 2 * ElementPalette.spacing)
        height: texts.height + ElementPalette.spacing * 1.75
        // Placed by x, not by switching anchors: both sides anchored for a moment, while the bubble
        // learns whose it is, would take the width over for good.
        x: bubble.mine ? bubble.width - width : 0

        Rectangle {
            anchors.fill: parent
            radius: ElementPalette.radius * 1.5
            color: bubble.mine ? "#d7ebe8" : ElementPalette.surface
            border.color: bubble.mine ? "transparent" : ElementPalette.divider
        }
        Column {
            id: texts
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: ElementPalette.spacing }
            anchors.topMargin: ElementPalette.spacing * 0.75
            spacing: 2
            ElementLabel {
                id: message
                element: bubble.fondo ? bubble.fondo.child("txtMensaje") : null
                width: texts.width
            }
            Row {
                id: footer
                x: texts.width - width
                spacing: ElementPalette.spacing / 2
                ElementLabel {
                    id: stamp
                    element: bubble.fondo ? bubble.fondo.child("txtFechaHora") : null
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.NoWrap
                    font.pixelSize: ElementPalette.smallPixels
                    color: ElementPalette.textMuted
                }
                ElementImage {
                    id: mark
                    element: bubble.fondo ? bubble.fondo.optionalChild("imgEnvio") : null // the bearer's own only
                    anchors.verticalCenter: parent.verticalCenter
                    iconPixels: stamp.font.pixelSize * 1.25
                    Accessible.name: element && element.sprite === "pendiente" ? "Pendiente de envío" : "Enviado"
                }
            }
        }
    }
}
