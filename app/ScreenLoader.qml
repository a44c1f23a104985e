import QtQuick

// Loads one screen of another part of the application and hands it the element registry.
Loader {
    required property string component
    required property var ui
    Component.onCompleted: setSource(component, { "ui": ui })
}
