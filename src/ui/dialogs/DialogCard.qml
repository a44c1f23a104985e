import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// One dialog panel: a card centred on the screen with the panel's icon, title and message, and
// the buttons given as children below them. The card grows with its message up to the screen's
// height; past that the message scrolls, with a scroll bar that shows it does, and the buttons
// stay in view. While shown it takes every touch, so nothing under a dialog can be pressed even
// when the shared layer is hidden.
ElementPanel {
    id: panel
    default property alias buttons: buttonArea.data
    property alias card: card
    property alias above: aboveButtons.data
    property bool buttonRow: true // false when all buttons are given in `above`
    // A short window (landscape, a small phone) gets a smaller icon and margins.
    readonly property bool compact: height < 480

    anchors.fill: parent

    PressBlocker {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: card
        readonly property real margin: panel.compact ? 16 : 24
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * 16, 440)
        height: Math.min(layout.implicitHeight + 2 * margin, parent.height - 2 * 8)
        radius: 16
        color: ElementPalette.surface
        border.color: ElementPalette.outline

        ColumnLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: card.margin
            spacing: 12

            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: head.implicitHeight
                Layout.minimumHeight: Math.min(head.implicitHeight, 2 * ElementPalette.bodyPixels)
                contentHeight: head.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 6
                        radius: 3
                        color: ElementPalette.outline
                    }
                }

                ColumnLayout {
                    id: head
                    // Room for the scroll bar when there is one, so no line runs under it.
                    width: scroller.width - (scroller.contentHeight > scroller.height ? 14 : 0)
                    spacing: 12

                    ElementImage {
                        Layout.alignment: Qt.AlignHCenter
                        iconPixels: panel.compact ? 36 : 56
                        element: panel.element ? panel.element.child("Image") : null
                    }
                    ElementLabel {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: ElementPalette.titlePixels
                        font.bold: true
                        element: panel.element ? panel.element.child("Titulo") : null
                    }
                    ElementLabel {
                        id: message
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        color: element && element.hasColor ? element.color : ElementPalette.textMuted
                        element: panel.element ? panel.element.child("Text") : null
                    }
                }
            }
            ColumnLayout {
                id: aboveButtons
                Layout.fillWidth: true
                visible: children.length > 0
            }
            RowLayout {
                id: buttonArea
                Layout.fillWidth: true
                visible: panel.buttonRow
                spacing: ElementPalette.spacing
            }
        }
    }
}
