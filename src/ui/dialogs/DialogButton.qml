import QtQuick
import QtQuick.Layouts
import Camillero.Kit

// A dialog button: an equal share of its row at a gloved-thumb height. Its fill comes from the
// element (the main answer strong, the other light).
ElementButton {
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    Layout.minimumHeight: 56
}
