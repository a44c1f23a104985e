import QtQuick

// Loads one screen of another part of the application and hands it the element registry. With a
// `root`, the screen is built only when that element and one of its panels are first shown (then
// at once, before the next frame), or earlier in slices between frames once `early` holds; so the
// first screen the bearer sees does not wait for the others.
Loader {
    id: loader
    required property string component
    required property var ui
    property string root: ""
    property bool early: false

    readonly property var rootElement: root ? ui.element(root) : null
    readonly property bool needed: !rootElement
        || rootElement.elements.some(function (panel) { return panel.shownInTree })

    function build() {
        // Completing an early load at once would lose the screen's "ui" while it still compiles:
        // that load is dropped and the screen built whole instead.
        if (needed && asynchronous && status === Loader.Loading)
            source = ""
        asynchronous = !needed
        if (String(source) === "")
            setSource(component, { "ui": ui })
    }
    onNeededChanged: if (needed) build()
    onEarlyChanged: if (early) build()
    Component.onCompleted: if (needed || early) build()
}
