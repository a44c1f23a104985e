import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// The header: the title button (home on the board, back on every other screen), the title, and
// over the step screen and the scanner the chat button with its unread badge (the footer's is
// covered there).
Rectangle {
    id: header
    required property var ui
    readonly property var titleButton: ui.element("MenuManagement/btnTitle")
    readonly property var titleImage: ui.element("MenuManagement/imgBtnTitle")
    readonly property var chatButton: ui.element("MenuManagement/btnChatEncabezado")
    readonly property var badge: ui.element("MenuManagement/btnChatEncabezado/Image")

    color: ElementPalette.primary
    implicitHeight: Math.max(64, title.implicitHeight + 2 * ElementPalette.spacing)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: ElementPalette.spacing / 2
        anchors.rightMargin: ElementPalette.spacing
        spacing: ElementPalette.spacing

        Button {
            id: back
            objectName: header.titleButton ? header.titleButton.path : ""
            visible: header.titleButton ? header.titleButton.shown : false
            enabled: header.titleButton ? header.titleButton.interactable : false
            flat: true
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Accessible.name: header.titleImage && header.titleImage.sprite === "home" ? "Salir" : "Volver"
            contentItem: ElementImage {
                element: header.titleImage
                iconPixels: 32
            }
            onClicked: if (header.titleButton) header.titleButton.click()
        }

        ElementLabel {
            id: title
            element: header.ui.element("MenuManagement/lblTitleEncabezado")
            Layout.fillWidth: true
            // Keeps the title centred on the screen, the chat button taking the room when shown.
            Layout.rightMargin: chat.visible ? 0 : back.width
            horizontalAlignment: Text.AlignHCenter
            color: ElementPalette.textOnPrimary
            font.pixelSize: ElementPalette.titlePixels
            font.bold: true
        }

        Button {
            id: chat
            objectName: header.chatButton ? header.chatButton.path : ""
            visible: header.chatButton ? header.chatButton.shown : false
            enabled: header.chatButton ? header.chatButton.interactable : false
            flat: true
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Accessible.name: header.badge && header.badge.shown
                             ? "Mensajes, " + headerCount.element.plainText + " sin leer" : "Mensajes"
            contentItem: Text {
                text: ElementIcons.glyph("chat")
                font.family: ElementIcons.family
                font.pixelSize: 32
                color: ElementPalette.textOnPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: if (header.chatButton) header.chatButton.click()

            // The unread badge over the button's corner.
            ElementImage {
                element: header.badge
                width: Math.max(24, headerCount.implicitWidth + 8)
                height: 24
                radius: 12
                anchors { right: parent.right; top: parent.top }
                ElementLabel {
                    id: headerCount
                    element: header.ui.element("MenuManagement/btnChatEncabezado/Image/txtCantidad")
                    anchors.centerIn: parent
                    color: ElementPalette.textOnDanger
                    font.pixelSize: ElementPalette.smallPixels
                    font.bold: true
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
