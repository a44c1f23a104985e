import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Camillero.Kit

// The phone's one screen: the keyboard panel holds every screen, bottom to top.
ApplicationWindow {
    id: window
    required property var ui
    // The first screen the bearer can act on has been drawn: the other screens may be built.
    property bool settled: false

    visible: true
    title: "Camilleros"
    color: ElementPalette.background
    Material.theme: Material.Light
    Material.accent: ElementPalette.primary
    Material.primary: ElementPalette.primary

    // Text follows the platform's font scale (the registry tells it; the palette sizes every text).
    Binding { target: ElementPalette; property: "textScale"; value: window.ui.textScale }

    onFrameSwapped: {
        if (settled)
            return
        const login = ui.element("LoginManagement/pnlLogin")
        settled = (login && login.shownInTree) || dialogs.item !== null
    }

    Item {
        id: mainScreen
        objectName: "MainScreen"
        anchors.fill: parent

        // Rises above the on-screen keyboard while a field low on the screen is being edited.
        Item {
            id: slidescreen
            objectName: "MainScreen/Slidescreen"
            readonly property var panel: window.ui.element("MainScreen/Slidescreen")
            width: parent.width
            height: parent.height
            y: panel ? -panel.anchoredPosition.y : 0
            onHeightChanged: if (panel) panel.layoutHeight = height
            Component.onCompleted: {
                if (!panel)
                    return
                panel.layoutHeight = height
                panel.pixelRatio = Screen.devicePixelRatio
            }

            // Not built while the login panel, which covers it whole, is shown: a start on a device
            // that has synchronised before draws that panel first, and the start screen's texts
            // would load three fonts of their own for it.
            Loader {
                readonly property var login: window.ui.element("LoginManagement/pnlLogin")
                anchors.fill: parent
                active: !(login && login.shownInTree)
                sourceComponent: StartScreen {}
            }
            ScreenLoader { anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Login/LoginScreen.qml"; ui: window.ui }
            ScreenLoader { anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Board/Board.qml"; ui: window.ui; root: "MenuManagement"; early: window.settled }
            ScreenLoader { anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Login/LoadingPanel.qml"; ui: window.ui; root: "GenericDataManagement"; early: window.settled }
            ScreenLoader { id: dialogs; anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Dialogs/DialogLayer.qml"; ui: window.ui; root: "DialogManagement"; early: window.settled }
        }
    }
}
