import QtQuick
import QtQuick.Controls

// Draws a ScrollBar element as a list's vertical scroll bar (ScrollBar.vertical: ElementScroll {}).
// Value 0 is the end of the list (the bottom), 1 its start, as the controllers expect.
ScrollBar {
    id: bar
    property var element: null

    objectName: element ? element.path : ""
    policy: ScrollBar.AsNeeded

    function apply() {
        if (element)
            position = (1 - element.value) * (1 - size)
    }

    onSizeChanged: apply()
    onPositionChanged: if (pressed && element && size < 1) element.drag(1 - position / (1 - size))
    Connections {
        target: bar.element
        function onValueForced() { bar.apply() }
    }
}
