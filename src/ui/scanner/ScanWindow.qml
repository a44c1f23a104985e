import QtQuick
import Camillero.Kit

// The camera's window: a square with marked corners and the scan line that moves while the
// animation state "ScanlineAnimator" plays. The camera reader's picture goes under it; a notice
// says why the camera cannot read, when it cannot.
Item {
    id: root
    property var animator: null
    property var notice: null
    property var camera: null
    readonly property bool scanning: animator !== null && animator.state === "ScanlineAnimator"
    readonly property real side: Math.min(width, height)
    readonly property bool noticed: notice !== null && notice.shown

    objectName: animator ? animator.path : ""

    Rectangle {
        id: frame
        // A square to aim with; a notice, with no picture to aim at, takes the whole window.
        width: root.noticed ? root.width : root.side
        height: root.noticed ? root.height : root.side
        anchors.centerIn: parent
        color: "#000000"
        radius: 12
        clip: true

        Loader {
            anchors.fill: parent
            active: root.camera !== null && root.camera.live
            source: "CameraPreview.qml"
            Accessible.role: Accessible.Graphic
            Accessible.name: root.scanning ? "Cámara, leyendo" : "Cámara"
            Accessible.ignored: !active
            onLoaded: item.element = root.camera
        }

        Repeater {
            model: 4
            Item {
                id: corner
                required property int index
                width: 36; height: 36
                x: index % 2 === 0 ? 8 : frame.width - width - 8
                y: index < 2 ? 8 : frame.height - height - 8
                Rectangle { width: parent.width; height: 4; color: "#80cbc4"; y: corner.index < 2 ? 0 : parent.height - 4 }
                Rectangle { width: 4; height: parent.height; color: "#80cbc4"; x: corner.index % 2 === 0 ? 0 : parent.width - 4 }
            }
        }

        Rectangle {
            id: line
            width: frame.width - 32
            height: 3
            x: 16
            y: frame.height / 2
            color: "#ef5350"
            visible: root.scanning && !root.noticed
            SequentialAnimation on y {
                running: root.scanning
                loops: Animation.Infinite
                NumberAnimation { from: 24; to: frame.height - 24; duration: 1400; easing.type: Easing.InOutSine }
                NumberAnimation { from: frame.height - 24; to: 24; duration: 1400; easing.type: Easing.InOutSine }
            }
        }

        ElementLabel {
            element: root.notice
            // Clear of the corner marks, nearer them in a small window (sideways) so it keeps words whole.
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: root.side < 240 ? 12 : 24 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: "#ffffff"
            font.pixelSize: ElementPalette.scaled(18)
        }
    }
}
