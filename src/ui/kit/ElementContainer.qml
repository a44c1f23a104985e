import QtQuick
import "."

// Draws a Container element as a vertical list. Each instance is drawn by the component the user
// maps to its template name: components: ({ "prefabTraslado": cardComponent, ... }). The component's
// root gets the instance as its `element`.
ListView {
    id: list
    property var element: null
    property var components: ({})

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    model: element ? element.model : null
    clip: true
    spacing: ElementPalette.spacing
    boundsBehavior: Flickable.StopAtBounds

    // Twice: the first places the instance by estimated heights, the second by the real ones.
    Connections {
        target: list.element
        function onShowRequested(position) {
            list.positionViewAtIndex(position, ListView.Contain)
            Qt.callLater(function () { list.positionViewAtIndex(position, ListView.Contain) })
        }
    }

    delegate: Loader {
        required property var element
        required property string template
        width: ListView.view ? ListView.view.width : 0
        sourceComponent: list.components[template] || null
        onLoaded: item.element = Qt.binding(function () { return element })
        Component.onCompleted: if (!list.components[template])
            console.warn("no component for element template", template)
    }
}
