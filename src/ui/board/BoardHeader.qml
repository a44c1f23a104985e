import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// The header: the title button (home on the board, back on every other screen) and the title.
Rectangle {
    id: header
    required property var ui
    readonly property var titleButton: ui.element("MenuManagement/btnTitle")
    readonly property var titleImage: ui.element("MenuManagement/imgBtnTitle")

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
            Layout.rightMargin: back.width // keeps the title centred on the screen
            horizontalAlignment: Text.AlignHCenter
            color: ElementPalette.textOnPrimary
            font.pixelSize: ElementPalette.titlePixels
            font.bold: true
        }
    }
}
