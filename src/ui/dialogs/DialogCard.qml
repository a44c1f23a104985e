import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// One dialog panel: a card centred on the screen with the panel's icon, title and message, and
// the buttons given as children below them. While shown it takes every touch, so nothing under a
// dialog can be pressed even when the shared layer is hidden.
ElementPanel {
    id: panel
    default property alias buttons: buttonArea.data
    property alias card: card
    property alias above: aboveButtons.data
    property bool buttonRow: true // false when all buttons are given in `above`

    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * 16, 440)
        height: Math.min(layout.implicitHeight + 2 * 24, parent.height - 2 * 16)
        radius: 16
        color: ElementPalette.surface
        border.color: ElementPalette.divider

        ColumnLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12

            ElementImage {
                Layout.alignment: Qt.AlignHCenter
                iconPixels: 56
                element: panel.element ? panel.element.child("Image") : null
            }
            ElementLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: ElementPalette.titlePixels
                font.bold: true
                element: panel.element ? panel.element.child("Titulo") : null
            }
            // Long messages scroll inside the card instead of pushing the buttons off screen.
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: message.implicitHeight
                Layout.minimumHeight: Math.min(message.implicitHeight, 3 * ElementPalette.bodyPixels)
                contentHeight: message.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}

                ElementLabel {
                    id: message
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: element && element.hasColor ? element.color : ElementPalette.textMuted
                    element: panel.element ? panel.element.child("Text") : null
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
