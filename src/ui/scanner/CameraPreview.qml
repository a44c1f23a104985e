import QtQuick
import QtMultimedia

// The camera's picture, filling the scanner's window. Loaded only while the camera is live, so
// Qt Multimedia's QML side is never loaded before the scanner first reads. It tells its element
// which part of the camera's picture it shows: that part is the one the reader searches.
VideoOutput {
    id: preview
    property var element: null

    objectName: element ? element.path : ""
    fillMode: VideoOutput.PreserveAspectCrop

    function reportArea() {
        const c = contentRect
        if (!element || c.width <= 0 || c.height <= 0)
            return
        element.visibleArea = Qt.rect(-c.x / c.width, -c.y / c.height, width / c.width, height / c.height)
    }
    onElementChanged: if (element) element.attach(videoSink)
    onContentRectChanged: reportArea()
    onWidthChanged: reportArea()
    onHeightChanged: reportArea()
    Component.onDestruction: if (element) element.attach(null)
}
