import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit
import Camillero.Transfer

// The chat with the console, over the board while it is open: the bubbles, newest at the bottom,
// and the field with the send button.
ElementPanel {
    id: chat
    required property var ui

    element: ui.element("MenuManagement/pnlChat")
    color: ElementPalette.background

    PressBlocker { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ElementContainer {
            id: bubbles
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: ElementPalette.spacing
            element: chat.ui.element("MenuManagement/contenedorMensajes")
            spacing: ElementPalette.spacing / 2
            components: ({
                "prefabMensajeConsola": bubble,
                "prefabMensajeUsuario": bubble,
                "prefabMensajeSeparador": separator
            })
            ScrollBar.vertical: ElementScroll { element: chat.ui.element("MenuManagement/scrollMensajes") }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: sendRow.implicitHeight + 2 * ElementPalette.spacing
            color: ElementPalette.surface
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: ElementPalette.divider }
            RowLayout {
                id: sendRow
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: ElementPalette.spacing }
                spacing: ElementPalette.spacing
                ElementInput {
                    element: chat.ui.element("MenuManagement/pnlChat/txtMensaje")
                    Layout.fillWidth: true
                    onAccepted: if (send.element) send.element.click()
                }
                IconButton {
                    id: send
                    element: chat.ui.element("MenuManagement/pnlChat/btnEnviar")
                    sprite: "enviar"
                }
            }
        }
    }

    Component { id: bubble; ChatBubble {} }
    Component {
        id: separator
        ElementPanel {
            implicitHeight: ElementPalette.spacing * 2
            Rectangle {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                height: 1
                color: ElementPalette.divider
            }
        }
    }
}
