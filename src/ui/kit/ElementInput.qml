import QtQuick
import QtQuick.Templates as T

// Draws an InputField element as an outlined box with its name always visible above it (by
// default the element's placeholder: a field is never named by a placeholder alone). Text and
// focus go both ways: code sets them on the element, typing and tapping report back to it. It
// also reports where it sits, for the keyboard panel. On the bare template, with the style's
// cursor and selection colours.
T.TextField {
    id: field
    property var element: null
    property string label: element ? element.placeholder : ""
    readonly property real boxTop: caption.visible ? caption.implicitHeight + 4 : 0
    // The field lies on whole device pixels: the cursor may then be drawn as a smooth rectangle,
    // the same pixels as a flat one (see LoginForm).
    property bool wholePixels: false

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    enabled: element ? element.interactable : false
    text: element ? element.text : ""
    echoMode: element && element.password ? TextInput.Password : TextInput.Normal
    font.pixelSize: ElementPalette.bodyPixels
    color: ElementPalette.text
    placeholderTextColor: ElementPalette.textMuted
    selectionColor: ElementPalette.primary
    selectedTextColor: ElementPalette.textOnPrimary
    verticalAlignment: TextInput.AlignVCenter
    leftPadding: 12
    rightPadding: 12
    topInset: boxTop // the name sits above the box
    topPadding: boxTop + 8
    bottomPadding: 8
    implicitWidth: implicitBackgroundWidth + leftInset + rightInset || contentWidth + leftPadding + rightPadding
    implicitHeight: boxTop + Math.max(ElementPalette.touchTarget, contentHeight + 16)
    Accessible.name: label
    Accessible.ignored: !visible

    // Drawn here: the style's underline is too faint to show where the field is.
    background: Rectangle {
        implicitWidth: 120
        radius: ElementPalette.radius / 2
        color: field.enabled ? ElementPalette.surface : ElementPalette.surfaceAlt
        border.color: field.activeFocus ? ElementPalette.accent : ElementPalette.outline
        border.width: field.activeFocus ? 2 : 1
    }

    // A blinking bar that shows again whenever the cursor moves.
    cursorDelegate: Rectangle {
        id: cursor
        width: 2
        color: ElementPalette.primary
        antialiasing: field.wholePixels && x === Math.round(x) && y === Math.round(y)
                      && height === Math.round(height)
        visible: field.activeFocus && !field.readOnly && field.selectionStart === field.selectionEnd
        Connections {
            target: field
            function onCursorPositionChanged() {
                cursor.opacity = 1
                blink.restart()
            }
        }
        Timer {
            id: blink
            running: field.activeFocus && !field.readOnly && interval !== 0
            repeat: true
            interval: Qt.styleHints.cursorFlashTime / 2
            onTriggered: cursor.opacity = cursor.opacity ? 0 : 1
            onRunningChanged: cursor.opacity = 1
        }
    }

    Text {
        id: caption
        visible: field.label !== ""
        width: field.width
        text: field.label
        font.pixelSize: ElementPalette.smallPixels
        font.bold: true
        color: ElementPalette.text
        wrapMode: Text.WordWrap
    }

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
