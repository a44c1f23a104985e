import QtQuick

// Takes the presses meant for whatever lies under it: the ground of a layer over other screens
// (a dialog, a panel over the board). A screen reader meets nothing of what it covers either
// (kit::installAccessibility reads `coversBelow`).
MouseArea {
    readonly property bool coversBelow: true
}
