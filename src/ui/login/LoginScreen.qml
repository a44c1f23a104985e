import QtQuick
import "."

// The start-up screens: the two synchronisation panels and the login panel. The synchronisation
// panels are built only while shown, so a start on a cached catalogue draws its login panel sooner.
Item {
    id: screen
    required property var ui
    anchors.fill: parent

    readonly property var loading: ui.element("GenericDataManagement/pnlLoading")
    readonly property bool busy: loading ? loading.shown : false

    function at(path) { return ui.element("LoginManagement/" + path) }

    LoginForm { element: screen.at("pnlLogin") }
    PanelLoader {
        element: screen.at("pnlSincronizacion")
        anchors.fill: parent
        sourceComponent: SyncPanel { busy: screen.busy; element: screen.at("pnlSincronizacion") }
    }
    PanelLoader {
        element: screen.at("pnlSincronizacionQuiet")
        anchors.fill: parent
        sourceComponent: SyncPanel { quiet: true; busy: screen.busy; element: screen.at("pnlSincronizacionQuiet") }
    }
}
