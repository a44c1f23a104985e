import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Common
import Camillero.Kit
import Camillero.Transfer

// The board: header, connection strip, the two indicators, the tabs over the list of cards, and the
// footer. The header and the strip stay up over every screen that opens on top of the board (they
// go into `screens`).
ElementPanel {
    id: board
    required property var ui
    default property alias screens: screenSlot.data
    readonly property var menu: ui.element("MenuManagement")
    readonly property var pnlMenu: ui.element("MenuManagement/pnlMenu")

    // A phone turned on its side (or a tablet held so).
    readonly property bool sideways: width > height

    element: menu
    anchors.fill: parent
    color: ElementPalette.background

    BoardHeader {
        id: header
        ui: board.ui
        anchors { left: parent.left; right: parent.right; top: parent.top }
    }

    ConnectionStrip {
        id: strip
        ui: board.ui
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: visible ? implicitHeight : 0
    }

    ElementPanel {
        id: menuPanel
        element: board.pnlMenu
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }

        // Upright: the chips, the tabs, the list and the footer one under the other. Sideways there
        // is no height for that: the chips, the tabs and the footer go in a column beside the list
        // (the chips and tabs scroll there when they do not fit above the footer).
        GridLayout {
            anchors.fill: parent
            columns: board.sideways ? 2 : 1
            rowSpacing: 0
            columnSpacing: 0

            Flickable {
                id: controlsView
                Layout.row: 0
                Layout.column: 0
                Layout.fillWidth: !board.sideways
                Layout.fillHeight: board.sideways
                Layout.preferredWidth: board.sideways ? Math.round(menuPanel.width * 0.4) : -1
                Layout.preferredHeight: board.sideways ? -1 : controls.implicitHeight
                contentWidth: width
                contentHeight: controls.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: interactive
                ScrollBar.vertical: ScrollBar { policy: controlsView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

                ColumnLayout {
                    id: controls
                    // Sideways the room for the scroll bar is kept whether it shows or not: kept only
                    // while it showed, the width hung on the height it gave the chips, a loop the
                    // layouts gave up on.
                    width: controlsView.width - (board.sideways ? ElementPalette.spacing : 0)
                    spacing: 0

                    GridLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: false // the chips share the row's height; the list takes the rest
                        Layout.margins: ElementPalette.spacing
                        columns: board.sideways ? 1 : 2
                        rowSpacing: ElementPalette.spacing
                        columnSpacing: ElementPalette.spacing
                        // The transfer indicator carries longer texts (the step in progress), so it is wider.
                        BoardIndicator {
                            Layout.fillWidth: true
                            Layout.fillHeight: !board.sideways // side by side they share the row's height
                            Layout.preferredWidth: 2
                            compact: board.sideways
                            button: board.ui.element("MenuManagement/btnEstadoCamillero")
                            image: board.ui.element("MenuManagement/imgEstadoCamillero")
                            label: board.ui.element("MenuManagement/lblEstadoCamillero")
                            mark: board.ui.element("MenuManagement/btnEstadoCamillero/imgPendiente")
                            accessibleName: "Estado del camillero"
                        }
                        BoardIndicator {
                            Layout.fillWidth: true
                            Layout.fillHeight: !board.sideways // side by side they share the row's height
                            Layout.preferredWidth: 3
                            compact: board.sideways
                            button: board.ui.element("MenuManagement/btnEstadoTraslado")
                            image: board.ui.element("MenuManagement/imgEstadoTraslado")
                            label: board.ui.element("MenuManagement/lblEstadoTraslado")
                            accessibleName: "Traslado en curso"
                        }
                    }

                    // Tabs: the board colours each one's background as selected or not. Side by side
                    // their captions are drawn smaller (down to 0.8) where the longer one would not
                    // fit its half; they go one under the other when a narrow column cannot hold them
                    // even so.
                    GridLayout {
                        id: tabs
                        Layout.fillWidth: true
                        Layout.leftMargin: ElementPalette.spacing
                        Layout.rightMargin: ElementPalette.spacing
                        Layout.bottomMargin: board.sideways ? ElementPalette.spacing : 0
                        // Measured on the plain captions at the body size: a wrapping caption's own
                        // width follows its button's. The two share the row equally, so the longer
                        // one decides; only the caption shrinks, not the padding.
                        readonly property real half: (controls.width - 2 * ElementPalette.spacing - columnSpacing) / 2
                        readonly property real padding: tabA.leftPadding + tabA.rightPadding
                        readonly property real widest: Math.max(captionA.advanceWidth, captionB.advanceWidth)
                        readonly property real fit: widest + padding > half ? (half - padding - 2) / widest : 1
                        readonly property int captionPixels: columns === 2 ? Math.floor(ElementPalette.bodyPixels * Math.max(0.8, Math.min(1, fit)))
                                                                         : ElementPalette.bodyPixels
                        columns: board.sideways && fit < 0.8 ? 1 : 2
                        TextMetrics { id: captionA; font.family: tabA.font.family; font.pixelSize: ElementPalette.bodyPixels; text: tabA.text }
                        TextMetrics { id: captionB; font.family: tabB.font.family; font.pixelSize: ElementPalette.bodyPixels; text: tabB.text }
                        rowSpacing: ElementPalette.spacing / 2
                        columnSpacing: ElementPalette.spacing / 2
                        ElementButton {
                            id: tabA
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.preferredHeight: ElementPalette.touchTarget + (board.sideways ? 0 : 8)
                            element: board.ui.element("MenuManagement/btnTrasladosA")
                            font.pixelSize: tabs.captionPixels
                        }
                        ElementButton {
                            id: tabB
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.preferredHeight: ElementPalette.touchTarget + (board.sideways ? 0 : 8)
                            element: board.ui.element("MenuManagement/btnTrasladosB")
                            font.pixelSize: tabs.captionPixels
                        }
                    }
                }
            }

            Item {
                Layout.row: board.sideways ? 0 : 1
                Layout.column: board.sideways ? 1 : 0
                Layout.rowSpan: board.sideways ? 2 : 1
                Layout.fillWidth: true
                Layout.fillHeight: true

                ElementContainer {
                    id: cards
                    anchors.fill: parent
                    anchors.margins: ElementPalette.spacing
                    element: board.ui.element("MenuManagement/pnlContent")
                    rowsLaidOutLate: false // a card has its height when it is made
                    components: ({
                        "prefabTraslado": card, "prefabTrasladoInicial": card, "prefabTrasladoInactivo": card,
                        "prefabTrasladoFueraHorario": card, "prefabTrasladoRealizadoOk": card,
                        "prefabTrasladoRealizadoNotOk": card
                    })
                    Component { id: card; TransferCard {} }
                }
                Text {
                    anchors.centerIn: parent
                    width: parent.width - 4 * ElementPalette.spacing
                    visible: cards.count === 0
                    text: "No hay traslados para mostrar"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: ElementPalette.textMuted
                    font.pixelSize: ElementPalette.bodyPixels
                }
            }

            BoardFooter {
                Layout.row: board.sideways ? 1 : 2
                Layout.column: 0
                Layout.fillWidth: !board.sideways
                Layout.preferredWidth: board.sideways ? controlsView.Layout.preferredWidth : -1
                ui: board.ui
            }
        }
    }

    // Screens that open over the board, below the header and the strip: the step screen and the
    // scanner opened from it, each built when first shown.
    Item {
        id: screenSlot
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
        ScreenLoader { anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Steps/StepScreen.qml"; ui: board.ui; root: "PasosManagement" }
        ScreenLoader { anchors.fill: parent; component: "qrc:/qt/qml/Camillero/Scanner/ScannerScreen.qml"; ui: board.ui; root: "ScanManagement" }
    }

    BoardChatPanel {
        ui: board.ui
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }

    ReasonPanel {
        ui: board.ui
        base: "MenuManagement/pnlPausar"
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }
    ReasonPanel {
        ui: board.ui
        base: "MenuManagement/pnlCancelar"
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }

    BoardBusyPanel {
        ui: board.ui
        anchors.fill: parent
    }
}
