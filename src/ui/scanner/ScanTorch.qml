import QtQuick
import QtQuick.Controls
import Camillero.Kit

// The torch button: its picture is the scanner's torchImage, on or off.
Button {
    id: root
    property var element: null
    readonly property var picture: element ? element.child("torchImage") : null
    property color edge: "transparent"

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    implicitWidth: 64
    implicitHeight: 64
    Accessible.name: "Linterna"
    background: Rectangle {
        radius: width / 2
        color: root.picture && root.picture.sprite === "linterna" ? ElementPalette.primary : "#37474f"
        border.color: root.visualFocus ? ElementPalette.accent : root.edge
        border.width: 2
    }
    contentItem: ElementImage {
        element: root.picture
        iconPixels: 32
    }
    onClicked: if (element) element.click()
}
