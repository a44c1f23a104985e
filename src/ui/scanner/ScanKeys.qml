import QtQuick

// Where a hardware scanner's keys arrive while the camera looks for a code: it holds the keyboard
// focus while shown and hands its element every key that types something, and Enter. Draws
// nothing; other keys (Back, Escape) go on to whoever handles them.
Item {
    id: keys
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    Keys.onPressed: (event) => {
        const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (!element || (!enter && event.text === ""))
            return
        element.press(event.text, event.key)
        event.accepted = true
    }
}
