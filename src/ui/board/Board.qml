import QtQuick
import QtQuick.Layouts
import "."

// The board: header, connection strip, the two indicators, the tabs over the list of cards, and the
// footer. The header and the strip stay up over every screen that opens on top of the board (they
// go into `screens`).
ElementPanel {
    id: board
    required property var ui
    default property alias screens: screenSlot.data
    readonly property var menu: ui.element("MenuManagement")
    readonly property var pnlMenu: ui.element("MenuManagement/pnlMenu")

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

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: false // the chips share the row's height; the list takes the rest
                Layout.margins: ElementPalette.spacing
                spacing: ElementPalette.spacing
                // The transfer indicator carries longer texts (the step in progress), so it is wider.
                BoardIndicator {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 2
                    button: board.ui.element("MenuManagement/btnEstadoCamillero")
                    image: board.ui.element("MenuManagement/imgEstadoCamillero")
                    label: board.ui.element("MenuManagement/lblEstadoCamillero")
                    mark: board.ui.element("MenuManagement/btnEstadoCamillero/imgPendiente")
                    accessibleName: "Estado del camillero"
                }
                BoardIndicator {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 3
                    button: board.ui.element("MenuManagement/btnEstadoTraslado")
                    image: board.ui.element("MenuManagement/imgEstadoTraslado")
                    label: board.ui.element("MenuManagement/lblEstadoTraslado")
                    accessibleName: "Traslado en curso"
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ElementPalette.spacing
                Layout.rightMargin: ElementPalette.spacing
                spacing: ElementPalette.spacing / 2
                // Tabs: the board colours each one's background as selected or not.
                ElementButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: ElementPalette.touchTarget + 8
                    element: board.ui.element("MenuManagement/btnTrasladosA")
                }
                ElementButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: ElementPalette.touchTarget + 8
                    element: board.ui.element("MenuManagement/btnTrasladosB")
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ElementContainer {
                    id: cards
                    anchors.fill: parent
                    anchors.margins: ElementPalette.spacing
                    element: board.ui.element("MenuManagement/pnlContent")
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
                Layout.fillWidth: true
                ui: board.ui
            }
        }
    }

    // Screens that open over the board, below the header and the strip: the step screen and the
    // scanner opened from it, each built when first shown.
    Item {
        id: screenSlot
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
        ScreenLoader { anchors.fill: parent; component: "StepScreen.qml"; ui: board.ui; root: "PasosManagement" }
        ScreenLoader { anchors.fill: parent; component: "ScannerScreen.qml"; ui: board.ui; root: "ScanManagement" }
    }

    BoardChatPanel {
        ui: board.ui
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }

    BoardReasonPanel {
        ui: board.ui
        base: "MenuManagement/pnlPausar"
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }
    BoardReasonPanel {
        ui: board.ui
        base: "MenuManagement/pnlCancelar"
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
    }

    BoardBusyPanel {
        ui: board.ui
        anchors.fill: parent
    }
}
