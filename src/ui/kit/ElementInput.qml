import QtQuick
import QtQuick.Controls
import "."

// Draws an InputField element. Text and focus go both ways: code sets them on the element, typing
// and tapping report back to it. It also reports where it sits, for the keyboard panel.
TextField {
    id: field
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    text: element ? element.text : ""
    placeholderText: element ? element.placeholder : ""
    echoMode: element && element.password ? TextInput.Password : TextInput.Normal
    font.pixelSize: ElementPalette.bodyPixels
    implicitHeight: Math.max(ElementPalette.touchTarget, contentHeight + topPadding + bottomPadding)

    function followFocus() {
        if (!element)
            return
        if (element.focused && !activeFocus)
            forceActiveFocus()
        else if (!element.focused && activeFocus)
            focus = false
    }
    function reportPlace() {
        if (element && Window.window)
            element.screenRect = mapToItem(null, 0, 0, width, height)
    }

    onTextEdited: if (element) element.edit(text)
    onAccepted: if (element) element.submit()
    onActiveFocusChanged: {
        reportPlace()
        if (element)
            element.setFocused(activeFocus)
    }
    onXChanged: reportPlace()
    onYChanged: reportPlace()
    onWidthChanged: reportPlace()
    onHeightChanged: reportPlace()
    onElementChanged: followFocus()
    Connections {
        target: field.element
        function onFocusedChanged() { field.followFocus() }
    }
    // While edited, its place every frame: a list scrolling or a panel moving carries it along
    // without moving it inside its parent.
    Connections {
        target: field.activeFocus ? field.Window.window : null
        function onAfterAnimating() { field.reportPlace() }
    }
}
