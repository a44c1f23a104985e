import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Camillero.Kit

// The full-screen disconnected notice: the bearer's session ended; one button to go on.
ElementPanel {
    id: notice
    anchors.fill: parent
    color: ElementPalette.background

    PressBlocker { anchors.fill: parent }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * 24, 440)
        spacing: 16

        ElementImage {
            Layout.alignment: Qt.AlignHCenter
            iconPixels: 72
            element: notice.element ? notice.element.child("Image") : null
        }
        ElementLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: ElementPalette.scaled(24)
            font.bold: true
            element: notice.element ? notice.element.child("Titulo") : null
        }
        ElementLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: ElementPalette.textMuted
            element: notice.element ? notice.element.child("Text") : null
        }
        DialogButton {
            Layout.topMargin: 16
            element: notice.element ? notice.element.child("btnDesconectado") : null
        }
    }
}
