import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import "."

// The phone's one screen: the keyboard panel holds every screen, bottom to top.
ApplicationWindow {
    id: window
    required property var ui
    visible: true
    title: "Camilleros"
    color: ElementPalette.background
    Material.theme: Material.Light
    Material.accent: ElementPalette.primary
    Material.primary: ElementPalette.primary

    Item {
        id: mainScreen
        objectName: "MainScreen"
        anchors.fill: parent

        Item {
            id: slidescreen
            objectName: "MainScreen/Slidescreen"
            width: parent.width
            height: parent.height

            StartScreen { anchors.fill: parent }
            ScreenLoader { anchors.fill: parent; component: "LoginScreen.qml"; ui: window.ui }
            ScreenLoader { anchors.fill: parent; component: "Board.qml"; ui: window.ui }
            ScreenLoader { anchors.fill: parent; component: "LoadingPanel.qml"; ui: window.ui }
            ScreenLoader { anchors.fill: parent; component: "DialogLayer.qml"; ui: window.ui }
        }
    }
}
