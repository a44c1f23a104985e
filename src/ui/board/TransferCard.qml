import QtQuick
import QtQuick.Layouts
import Camillero.Kit
import Camillero.Transfer

// One transfer card of the board's list (CardTemplates.h), for every template: the summary, the
// completion time and reason of a completed one, and the actions. A card's "Image" is its
// background (the postponed look); buttons without an action are drawn greyed.
SpokenPanel {
    id: card
    function el(path) { return element ? element.child(path) : null }
    readonly property bool done: element ? element.name.indexOf("prefabTrasladoRealizado") === 0 : false
    readonly property bool doneOk: element ? element.name === "prefabTrasladoRealizadoOk" : false

    color: ElementPalette.surface
    radius: ElementPalette.radius
    border.color: ElementPalette.divider
    implicitHeight: content.implicitHeight + 2 * ElementPalette.spacing
    // One item for a screen reader: the summary the board wrote for it, its buttons inside.
    Accessible.role: Accessible.ListItem
    Accessible.name: element ? element.spokenSummary : ""

    ElementImage { element: card.el("Image"); anchors.fill: parent; radius: ElementPalette.radius }

    Column {
        id: content
        // By bindings, not anchors: the card's texts lay out once, at the width the card was made with.
        x: ElementPalette.spacing
        y: ElementPalette.spacing
        width: parent.width - 2 * ElementPalette.spacing
        spacing: ElementPalette.spacing / 2

        TrasladoSummary { element: card.element; width: parent.width }

        // A completed card: when it was closed, and why when it was cancelled; built only on those.
        Loader {
            active: card.done
            visible: active
            width: parent.width
            sourceComponent: RowLayout {
                spacing: ElementPalette.spacing / 2
                Text {
                    text: ElementIcons.glyph(card.doneOk ? "realizado" : "cancel")
                    Accessible.role: Accessible.Graphic
                    Accessible.name: card.doneOk ? "Realizado" : "Cancelado"
                    font.family: ElementIcons.family
                    font.pixelSize: 20
                    color: card.doneOk ? ElementPalette.success : ElementPalette.danger
                }
                ElementLabel { element: card.el("pnlProgramacion/lblFechaRealizado"); wrapMode: Text.NoWrap }
                ElementLabel { element: card.el("pnlProgramacion/lblHoraRealizado"); wrapMode: Text.NoWrap }
                Item { Layout.fillWidth: true }
            }
        }
        Loader {
            readonly property var panel: card.el("pnlRazon")
            active: panel !== null && panel.shown
            visible: active
            width: parent.width
            sourceComponent: ElementPanel {
                element: card.el("pnlRazon")
                implicitHeight: reason.implicitHeight
                ElementLabel {
                    id: reason
                    element: card.el("pnlRazon/lblRazon")
                    width: parent.width
                    color: ElementPalette.danger
                    font.bold: true
                }
            }
        }

        // The actions: cancel and postpone (or resume) as pictures, the main one (start or continue,
        // whichever the card shows) as the wide button; below them when the row cannot hold all
        // three (a small phone, large text). A completed card has none.
        Loader {
            active: !card.done
            visible: active
            width: parent.width
            sourceComponent: GridLayout {
                id: actions
                readonly property var start: card.el("btnComenzar")
                readonly property bool stacked: cancel.implicitWidth + pause.implicitWidth
                    + (main.visible ? main.implicitWidth : 0) + 2 * columnSpacing > width
                columns: stacked ? 2 : 3
                columnSpacing: ElementPalette.spacing
                rowSpacing: ElementPalette.spacing / 2
                IconButton { id: cancel; element: card.el("btnCancelar"); sprite: "cancelar"; showCaption: true }
                IconButton { id: pause; element: card.el("btnPausar"); sprite: "pausar"; showCaption: true }
                CardButton {
                    id: main
                    element: actions.start && actions.start.shown ? actions.start : card.el("btnContinuar")
                    Layout.fillWidth: true
                    Layout.columnSpan: actions.stacked ? 2 : 1
                }
            }
        }
    }
}
