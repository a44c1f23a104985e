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

    // An instance asked for stays in sight while the rows around it still take their heights
    // (the first placing goes by estimated ones), until the bearer moves the list.
    property int shownPosition: -1
    function keepShown() {
        if (shownPosition >= 0 && shownPosition < count)
            positionViewAtIndex(shownPosition, ListView.Contain)
    }
    onContentHeightChanged: keepShown()
    onMovementStarted: shownPosition = -1
    Connections {
        target: list.element
        function onShowRequested(position) {
            list.shownPosition = position
            list.keepShown()
            Qt.callLater(list.keepShown)
        }
        function onStartRequested() {
            list.shownPosition = -1
            list.positionViewAtBeginning()
        }
    }

    delegate: Loader {
        id: row
        required property var element
        required property string template
        width: ListView.view ? ListView.view.width : 0
        // An instance destroyed while its row still stands (the row leaves at the next layout):
        // its drawing goes first, so the instance's parts do not each stir its bindings as they go.
        Connections {
            target: row.element
            function onRetiring() { row.active = false }
        }
        sourceComponent: list.components[template] || null
        onLoaded: item.element = Qt.binding(function () { return element })
        Component.onCompleted: if (!list.components[template])
            console.warn("no component for element template", template)
    }
}
