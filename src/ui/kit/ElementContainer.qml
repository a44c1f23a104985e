import QtQuick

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
        // Made with its element and width rather than by a loader that hands them over after, so
        // the drawing's bindings run once, on them, instead of on nothing first.
        property Item drawing: null
        // The view may hand a standing row another instance (a rebuilt list).
        onElementChanged: if (drawing) drawing.element = element
        height: !measured ? list.rowHeights[template] || Math.max(list.height, list.Window.height)
              : drawing ? drawing.height : 0
        onHeightChanged: if (measured && list.rowsLaidOutLate) list.rowHeights[template] = height

        // An instance destroyed while its row still stands (the row leaves at the next layout):
        // its drawing goes first, so the instance's parts do not each stir its bindings as they go.
        Connections {
            target: row.element
            function onRetiring() {
                if (!row.drawing)
                    return
                row.drawing.visible = false
                row.drawing.parent = null
                row.drawing.destroy()
                row.drawing = null
            }
        }
        Connections {
            target: row.drawing
            enabled: !row.measured
            function onImplicitHeightChanged() { row.measured = true }
        }
        Component.onCompleted: {
            const component = list.components[template]
            if (component)
                drawing = component.createObject(row, { element: row.element, width: Qt.binding(() => row.width) })
            else
                console.warn("no component for element template", template)
        }
    }
}
