import QtQuick
import Camillero.Kit

// The start-up screens: the two synchronisation panels and the login panel. The synchronisation
// panels are built only while shown, and loaded by name rather than named here, so a start on a
// cached catalogue neither builds nor compiles them (nor the busy indicator only they use) before
// its login panel is drawn.
Item {
    id: screen
    required property var ui
    anchors.fill: parent

    function at(path) { return ui.element("LoginManagement/" + path) }

    LoginForm { element: screen.at("pnlLogin") }
    PanelLoader {
        element: screen.at("pnlSincronizacion")
        anchors.fill: parent
        Component.onCompleted: setSource("SyncPanel.qml", { "ui": screen.ui, "element": element })
    }
    PanelLoader {
        element: screen.at("pnlSincronizacionQuiet")
        anchors.fill: parent
        Component.onCompleted: setSource("SyncPanel.qml", { "ui": screen.ui, "element": element, "quiet": true })
    }
}
