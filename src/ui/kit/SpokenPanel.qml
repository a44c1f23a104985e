import QtQuick

// A panel a screen reader reads as one item: its `Accessible.name` says all of it, and only its
// buttons are offered inside it, not each of its texts (kit::installAccessibility).
ElementPanel {
    readonly property bool spokenAsOne: true
}
