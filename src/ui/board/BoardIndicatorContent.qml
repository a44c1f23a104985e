import QtQuick
import Camillero.Kit

// What a status chip shows: its label, and beside it the mark of a change not yet sent.
Item {
    id: content
    property var label: null
    property var mark: null
    property bool marked: false

    implicitWidth: text.implicitWidth + (marked ? pending.width + ElementPalette.spacing : 0)
    implicitHeight: text.implicitHeight
    ElementLabel {
        id: text
        anchors.fill: parent
        anchors.rightMargin: content.marked ? pending.width + ElementPalette.spacing / 2 : 0
        element: content.label
        color: ElementPalette.textOnPrimary // every indicator colour is dark enough for white text
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    ElementImage {
        id: pending
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        element: content.mark
        iconPixels: 20
    }
}
