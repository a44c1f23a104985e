import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import "."

// The login panel: the app's name, user name and password, and one large button. The whole panel
// scrolls when the window is too short for it (landscape, a small phone, the keyboard open), so
// "Ingresar" can always be reached.
ElementPanel {
    id: form
    anchors.fill: parent
    color: ElementPalette.background
    // A short window keeps the name small so the fields come first.
    readonly property bool compact: height < 480

    function at(path) { return form.element ? form.element.child(path) : null }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(form.compact ? 0 : 160, form.compact ? 0 : form.height * 0.3,
                                                 brand.implicitHeight + 2 * 16)
                color: ElementPalette.primary

                ColumnLayout {
                    id: brand
                    anchors.centerIn: parent
                    width: parent.width - 2 * 16
                    spacing: 4
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: !form.compact
                        text: ElementIcons.glyph("hospital")
                        font.family: ElementIcons.family
                        font.pixelSize: 56
                        color: ElementPalette.textOnPrimary
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Camilleros"
                        font.pixelSize: ElementPalette.scaled(form.compact ? 22 : 30)
                        font.bold: true
                        color: ElementPalette.textOnPrimary
                        wrapMode: Text.WordWrap
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        visible: !form.compact
                        text: "Traslados de pacientes"
                        font.pixelSize: ElementPalette.bodyPixels
                        color: ElementPalette.textOnPrimary
                        wrapMode: Text.WordWrap
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 440
                Layout.fillWidth: true
                Layout.margins: 24
                Layout.topMargin: form.compact ? 12 : 24
                spacing: ElementPalette.spacing * 2

                ElementInput {
                    Layout.fillWidth: true
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    element: form.at("txtUsuario")
                }
                ElementInput {
                    Layout.fillWidth: true
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhHiddenText
                    element: form.at("txtPassword")
                }
                ElementButton {
                    id: login
                    Layout.fillWidth: true
                    Layout.topMargin: form.compact ? 4 : 16
                    Layout.minimumHeight: 56
                    element: form.at("btnLogin")
                }
            }
        }
    }
}
