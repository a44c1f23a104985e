import QtQuick

// Draws a Panel element: a plain area shown and hidden with its element. Children go inside.
Rectangle {
    property var element: null

    objectName: element ? element.path : ""
    visible: element ? element.shown : false
    color: "transparent"
}
