import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// The footer: the bearer's name and the time of day, and the chat button with its unread badge.
ElementPanel {
    id: footer
    required property var ui
    readonly property var chatButton: ui.element("MenuManagement/pnlMenu/pnlPie/btnChat")
    readonly property var badge: ui.element("MenuManagement/pnlMenu/pnlPie/btnChat/Image")

    element: ui.element("MenuManagement/pnlMenu/pnlPie")
    color: ElementPalette.surface
    implicitHeight: Math.max(64, names.implicitHeight + 2 * ElementPalette.spacing)

    Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: ElementPalette.divider }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 2 * ElementPalette.spacing
        anchors.rightMargin: ElementPalette.spacing
        spacing: ElementPalette.spacing

        ColumnLayout {
            id: names
            Layout.fillWidth: true
            spacing: 0
            ElementLabel {
                element: footer.ui.element("MenuManagement/lblFechaPie")
                Layout.fillWidth: true
                textFormat: Text.StyledText // rich text cannot be elided; a name carries no markup
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                font.bold: true
            }
            ElementLabel {
                element: footer.ui.element("MenuManagement/lblHoraPie")
                Layout.fillWidth: true
                color: ElementPalette.textMuted
            }
        }

        Button {
            id: chat
            objectName: footer.chatButton ? footer.chatButton.path : ""
            visible: footer.chatButton ? footer.chatButton.shown : false
            enabled: footer.chatButton ? footer.chatButton.interactable : false
            flat: true
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Accessible.name: footer.badge && footer.badge.shown
                             ? "Mensajes, " + badgeCount.element.plainText + " sin leer" : "Mensajes"
            contentItem: Text {
                text: ElementIcons.glyph("chat")
                font.family: ElementIcons.family
                font.pixelSize: 32
                color: ElementPalette.primary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: if (footer.chatButton) footer.chatButton.click()

            // The unread badge over the button's corner.
            ElementImage {
                element: footer.badge
                width: Math.max(24, badgeCount.implicitWidth + 8)
                height: 24
                radius: 12
                anchors { right: parent.right; top: parent.top }
                ElementLabel {
                    id: badgeCount
                    element: footer.ui.element("MenuManagement/pnlMenu/pnlPie/btnChat/Image/txtCantidad")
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
