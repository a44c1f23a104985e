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

    // For drawings whose layouts give their height only at the next polish, after the view has
    // placed the new rows by the sliver each is before them and made one for every sliver that
    // fits: a new row then stands at the height its template's rows last took (at first, the
    // whole view) until its drawing gives its own, so the view makes only the rows that are seen.
    property bool rowsLaidOutLate: false
    property var rowHeights: ({})

    delegate: Item {
        id: row
        required property var element
        required property string template
        width: ListView.view ? ListView.view.width : 0
        property bool measured: !list.rowsLaidOutLate
        height: measured ? drawing.height : list.rowHeights[template] || Math.max(list.height, list.Window.height)
        onHeightChanged: if (measured && list.rowsLaidOutLate) list.rowHeights[template] = height

        Loader {
            id: drawing
            width: parent.width
            // An instance destroyed while its row still stands (the row leaves at the next layout):
            // its drawing goes first, so the instance's parts do not each stir its bindings as they go.
            Connections {
                target: row.element
                function onRetiring() { drawing.active = false }
            }
            Connections {
                target: drawing.item
                enabled: !row.measured
                function onImplicitHeightChanged() { row.measured = true }
            }
            sourceComponent: list.components[row.template] || null
            onLoaded: item.element = Qt.binding(function () { return row.element })
        }
        Component.onCompleted: if (!list.components[template])
            console.warn("no component for element template", template)
    }
}
