import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import "."

// The login panel: the app's name, user name and password, and one large button.
ElementPanel {
    id: form
    anchors.fill: parent
    color: ElementPalette.background

    function at(path) { return form.element ? form.element.child(path) : null }

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.max(160, parent.height * 0.3)
        color: ElementPalette.primary

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 4
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: ElementIcons.glyph("hospital")
                font.family: ElementIcons.font.font.family
                font.pixelSize: 56
                color: ElementPalette.textOnPrimary
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Camilleros"
                font.pixelSize: 30
                font.bold: true
                color: ElementPalette.textOnPrimary
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Traslados de pacientes"
                font.pixelSize: ElementPalette.bodyPixels
                color: ElementPalette.textOnPrimary
            }
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentHeight: fields.implicitHeight + 2 * 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: fields
            x: 24
            y: 24
            width: Math.min(parent.width - 2 * 24, 440)
            spacing: ElementPalette.spacing

            Label {
                text: "Usuario"
                font.pixelSize: ElementPalette.bodyPixels
                font.bold: true
                color: ElementPalette.text
            }
            ElementInput {
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                element: form.at("txtUsuario")
            }
            Label {
                Layout.topMargin: 8
                text: "Contraseña"
                font.pixelSize: ElementPalette.bodyPixels
                font.bold: true
                color: ElementPalette.text
            }
            ElementInput {
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhHiddenText
                element: form.at("txtPassword")
            }
            ElementButton {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.minimumHeight: 56
                element: form.at("btnLogin")
            }
        }
    }
}
