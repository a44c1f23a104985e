import QtQuick
import "."

// The start-up screens: the two synchronisation panels and the login panel.
Item {
    id: screen
    required property var ui
    anchors.fill: parent

    function at(path) { return ui.element("LoginManagement/" + path) }

    LoginForm { element: screen.at("pnlLogin") }
    SyncPanel { element: screen.at("pnlSincronizacion") }
    SyncPanel { quiet: true; element: screen.at("pnlSincronizacionQuiet") }
}
