import QtQuick
import "."

// The start-up screens: the two synchronisation panels and the login panel.
Item {
    id: screen
    required property var ui
    anchors.fill: parent

    readonly property var loading: ui.element("GenericDataManagement/pnlLoading")
    readonly property bool busy: loading ? loading.shown : false

    function at(path) { return ui.element("LoginManagement/" + path) }

    LoginForm { element: screen.at("pnlLogin") }
    SyncPanel { busy: screen.busy; element: screen.at("pnlSincronizacion") }
    SyncPanel { quiet: true; busy: screen.busy; element: screen.at("pnlSincronizacionQuiet") }
}
