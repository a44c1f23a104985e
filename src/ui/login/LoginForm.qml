import QtQuick
import QtQuick.Controls
import Camillero.Kit

// The login panel: the app's name, user name and password, and one large button. The whole panel
// scrolls when the window is too short for it (landscape, a small phone, the keyboard open), so
// "Ingresar" can always be reached. Positioned by columns rather than layouts: it is the first
// screen drawn, and the layouts' module would be loaded for it alone.
ElementPanel {
    id: form
    anchors.fill: parent
    color: ElementPalette.background
    // The panel's rectangles take the program of the rounded ones (fields, button) where that
    // draws the very pixels of a flat rectangle: edges on whole device pixels, or off the window.
    // The first frame then compiles two programs rather than three: 18 ms of a cold start on
    // Mesa's software renderer. The panel's own edges are the window's.
    antialiasing: true
    // Nothing scrolled by a fraction of a pixel, nor slid above the keyboard, at a whole pixel ratio.
    readonly property bool wholePixels: Screen.devicePixelRatio === Math.round(Screen.devicePixelRatio)
        && scroller.contentY === Math.round(scroller.contentY) && !keyboard.visible
    readonly property var keyboard: Qt.inputMethod // untyped: Qt 6.4's linter lacks its properties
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

        Column {
            id: column
            width: scroller.width

            // The next part starts on the whole pixel after the header, as a layout places it.
            Item {
                width: parent.width
                height: Math.ceil(head.height)
                Rectangle {
                    id: head
                    width: parent.width
                    height: Math.max(form.compact ? 0 : 160, form.compact ? 0 : form.height * 0.3,
                                     brand.implicitHeight + 2 * 16)
                    color: ElementPalette.primary
                    antialiasing: form.wholePixels && height === Math.round(height)

                    // Whole-pixel text heights, as a layout gives them.
                    Column {
                        id: brand
                        anchors.centerIn: parent
                        width: parent.width - 2 * 16
                        spacing: 4
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: !form.compact
                            text: ElementIcons.glyph("hospital")
                            font.family: ElementIcons.family
                            height: Math.ceil(implicitHeight)
                            font.pixelSize: 56
                            color: ElementPalette.textOnPrimary
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            height: Math.ceil(implicitHeight)
                            text: "Camilleros"
                            font.pixelSize: ElementPalette.scaled(form.compact ? 22 : 30)
                            font.bold: true
                            color: ElementPalette.textOnPrimary
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            height: Math.ceil(implicitHeight)
                            visible: !form.compact
                            text: "Traslados de pacientes"
                            font.pixelSize: ElementPalette.bodyPixels
                            color: ElementPalette.textOnPrimary
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }

            // At most 440 wide, centred, 24 from the window's edges. Parts take whole pixels, as
            // a layout gives them: text heights are fractional at high pixel ratios, and edges
            // between pixels draw blurred.
            Column {
                x: Math.round((parent.width - width) / 2)
                width: Math.min(440, parent.width - 2 * 24)
                topPadding: form.compact ? 12 : 24
                bottomPadding: 24
                spacing: ElementPalette.spacing * 2

                ElementInput {
                    width: parent.width
                    height: Math.ceil(implicitHeight)
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    element: form.at("txtUsuario")
                    wholePixels: form.wholePixels
                }
                ElementInput {
                    width: parent.width
                    height: Math.ceil(implicitHeight)
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhHiddenText
                    element: form.at("txtPassword")
                    wholePixels: form.wholePixels
                }
                // The button sits further down than the fields sit apart.
                Item {
                    width: parent.width
                    height: login.y + login.height
                    visible: login.element ? login.element.shown : false
                    ElementButton {
                        id: login
                        y: form.compact ? 4 : 16
                        width: parent.width
                        height: Math.max(56, Math.ceil(implicitHeight))
                        element: form.at("btnLogin")
                    }
                }
            }
        }
    }
}
