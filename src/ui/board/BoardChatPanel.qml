import QtQuick
import "."

// The chat with the console, over the board while it is open; its bubbles come with the chat.
ElementPanel {
    id: chat
    required property var ui

    element: ui.element("MenuManagement/pnlChat")
    color: ElementPalette.background

    MouseArea { anchors.fill: parent }

    ElementContainer {
        anchors.fill: parent
        anchors.margins: ElementPalette.spacing
        element: chat.ui.element("MenuManagement/contenedorMensajes")
    }
}
