import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit
import Camillero.Transfer

// A panel over the step that says what became of the transfer (delayed, finished, cancelled): that
// outcome, the transfer in full, and the one way on. Upright the transfer scrolls between the two;
// sideways it takes the right and the outcome stands over the button on the left, scrolling there
// when it is taller than the room the button leaves.
ElementPanel {
    id: sheet
    // What became of it, drawn at the top.
    default property alias outcome: outcomeColumn.data
    property var transfer: null
    property var button: null
    property string glyph: ""
    readonly property bool sideways: width > height
    readonly property real sideWidth: Math.round(width * 0.45)

    color: ElementPalette.background

    PressBlocker { anchors.fill: parent } // the step under it waits

    GridLayout {
        anchors.fill: parent
        anchors.margins: ElementPalette.spacing
        columns: sheet.sideways ? 2 : 1
        rowSpacing: ElementPalette.spacing
        columnSpacing: ElementPalette.spacing

        Item {
            id: outcomeAbove
            visible: !sheet.sideways
            Layout.row: 0
            Layout.column: 0
            Layout.fillWidth: true
            Layout.preferredHeight: outcomeColumn.implicitHeight
        }
        Flickable {
            id: outcomeView
            visible: sheet.sideways
            Layout.row: 0
            Layout.column: 0
            Layout.fillHeight: true
            Layout.preferredWidth: sheet.sideWidth
            contentWidth: width
            contentHeight: outcomeColumn.implicitHeight
            interactive: contentHeight > height + 1
            clip: interactive
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: outcomeView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        }
        Flickable {
            id: details
            Layout.row: sheet.sideways ? 0 : 1
            Layout.column: sheet.sideways ? 1 : 0
            Layout.rowSpan: sheet.sideways ? 2 : 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: traslado.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            TrasladoPanel { id: traslado; element: sheet.transfer; width: details.width }
        }
        StepButton {
            id: button
            element: sheet.button
            glyph: sheet.glyph
            Layout.row: sheet.sideways ? 1 : 2
            Layout.column: 0
            Layout.fillWidth: !sheet.sideways
            Layout.preferredWidth: sheet.sideways ? sheet.sideWidth : -1
            // Lower sideways, where the height is short, yet tall enough for a wrapped caption.
            Layout.preferredHeight: Math.max(sheet.sideways ? 56 : 72, button.implicitHeight)
        }
    }

    ColumnLayout {
        id: outcomeColumn
        parent: sheet.sideways ? outcomeView.contentItem : outcomeAbove
        width: parent.width
        spacing: 4
    }
}
