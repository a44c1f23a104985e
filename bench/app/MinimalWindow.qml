import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    visible: true
    width: 360
    height: 640
    title: "Camilleros"
    Material.theme: Material.Light

    Label {
        anchors.centerIn: parent
        text: "Camilleros"
    }
}
