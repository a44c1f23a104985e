import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit
import Camillero.Transfer

// The step panel (pnlPaso): the step card at the top, the transfer in full under it, and the
// buttons at the bottom where a thumb reaches them: reading and "next" large, then skip, delay
// and cancel. Sideways the buttons go beside the card and the transfer, which keep the height.
ElementPanel {
    id: step
    required property var ui
    function el(path) { return ui.element("PasosManagement/" + path) }

    element: el("pnlPaso")
    color: ElementPalette.background
    readonly property bool sideways: width > height

    // The card at full size, measured where nothing draws it.
    StepCard {
        id: fullCard
        ui: step.ui
        probe: true
        width: stack.width
        opacity: 0
        enabled: false
        z: -1
        Accessible.ignored: true
    }

    // A transfer assigned during the walk: across the top until the bearer taps it.
    ElementButton {
        id: banner
        element: step.el("pnlPaso/btnNuevoTraslado")
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: ElementPalette.spacing }
        height: visible ? implicitHeight : 0
        font.bold: true
    }

    GridLayout {
        id: grid
        anchors {
            left: parent.left; right: parent.right; bottom: parent.bottom
            top: banner.visible ? banner.bottom : parent.top
            margins: ElementPalette.spacing
            topMargin: banner.visible ? 0 : ElementPalette.spacing
        }
        columns: step.sideways ? 2 : 1
        rowSpacing: ElementPalette.spacing
        columnSpacing: ElementPalette.spacing

        // The step card stays above the transfer, which scrolls under it; in a window too short
        // for both (sideways, large text) the card scrolls with the transfer instead, so neither
        // is cut and the buttons keep their room.
        Item {
            id: fixedSlot
            // The card has the same width in both places (room for the scroll bar kept), so its
            // height, and this choice, do not change with the place.
            // The transfer keeps two fingers' height to be scrolled in, or the card goes with it.
            readonly property bool compact: grid.height > 0 && !fits(stack.implicitHeight)
            // Too short for the card at full size: its large texts shrink, and it may fit then.
            readonly property bool shortForFull: grid.height > 0 && !fits(fullCard.implicitHeight)
            function fits(cardHeight) {
                return grid.height + 2 * ElementPalette.spacing >= cardHeight + 96 + (step.sideways ? 0 : buttons.implicitHeight + ElementPalette.spacing)
                                 + 3 * ElementPalette.spacing
            }
            onCompactChanged: Qt.callLater(details.reveal)
            Layout.row: 0
            Layout.column: 0
            Layout.fillWidth: true
            Layout.rightMargin: details.barRoom
            Layout.preferredHeight: compact ? 0 : stack.implicitHeight
        }

        Flickable {
            id: details
            Layout.row: 1
            Layout.column: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            readonly property real barRoom: 10
            ScrollBar.vertical: ScrollBar { policy: details.contentHeight > details.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

            ColumnLayout {
                id: column
                width: details.width - details.barRoom
                spacing: ElementPalette.spacing

                Item {
                    id: scrollingSlot
                    Layout.fillWidth: true
                    Layout.preferredHeight: fixedSlot.compact ? stack.implicitHeight : 0
                }
                TrasladoPanel {
                    id: traslado
                    element: step.el("pnlPaso/Traslado")
                    Layout.fillWidth: true
                    onHeightChanged: details.reveal()
                }
            }

            // Brings the section the step is about (the panel's tag) into view; with the card in
            // the scroll, the card comes first.
            function reveal() {
                if (fixedSlot.compact) {
                    contentY = 0
                    return
                }
                const at = traslado.element ? find(traslado, traslado.element.path + "/" + traslado.element.tag) : null
                if (!at)
                    return
                const top = at.mapToItem(column, 0, 0).y - ElementPalette.spacing
                const bottom = top + at.height + 2 * ElementPalette.spacing
                if (top < contentY || bottom > contentY + height)
                    contentY = Math.max(0, Math.min(top, contentHeight - height))
            }
            function find(item, name) {
                if (item.objectName === name)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i], name)
                    if (found)
                        return found
                }
                return null
            }
            Connections {
                target: traslado.element
                function onTagChanged() { Qt.callLater(details.reveal) }
            }
        }

        // The card and the confirmations drawn over it, in whichever place the window allows.
        Item {
            id: stack
            parent: fixedSlot.compact ? scrollingSlot : fixedSlot
            anchors.fill: parent
            implicitHeight: Math.max(card.implicitHeight, correcta.visible ? correcta.implicitHeight : 0,
                                     salteada.visible ? salteada.implicitHeight : 0)
            StepCard { id: card; ui: step.ui; anchors.fill: parent; squeeze: fixedSlot.shortForFull ? 0.8 : 1 }
            StepConfirmation { id: correcta; ui: step.ui; base: "pnlLecturaCorrecta"; anchors.fill: parent }
            StepConfirmation { id: salteada; ui: step.ui; base: "pnlLecturaSalteada"; anchors.fill: parent }
        }

        // Sideways on a small phone with large text the buttons may not all fit the height: they
        // scroll there rather than leave the window.
        Flickable {
            id: buttonsView
            Layout.row: step.sideways ? 0 : 2
            Layout.column: step.sideways ? 1 : 0
            Layout.rowSpan: step.sideways ? 2 : 1
            Layout.fillWidth: !step.sideways
            Layout.fillHeight: step.sideways
            Layout.preferredWidth: step.sideways ? Math.round(step.width * 0.4) : -1
            Layout.preferredHeight: step.sideways ? -1 : buttons.implicitHeight
            contentWidth: width
            contentHeight: buttons.implicitHeight
            interactive: contentHeight > height + 1
            clip: interactive
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { id: buttonsBar; policy: buttonsView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            ColumnLayout {
                id: buttons
                // Clear of the scroll bar, which is wider than the transfer's room for one.
                width: buttonsView.width - (buttonsView.interactive ? buttonsBar.width + 2 : 0)
                spacing: ElementPalette.spacing
                // A thumb's large buttons, lower where the height is short.
                readonly property int mainHeight: step.sideways ? 56 : 72
                RowLayout {
                    Layout.fillWidth: true
                    spacing: ElementPalette.spacing
                    StepButton {
                        id: leer
                        element: step.el("pnlPaso/btnLeer")
                        glyph: "scan"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: Math.max(buttons.mainHeight, leer.implicitHeight, proximo.implicitHeight)
                    }
                    StepButton {
                        id: proximo
                        element: step.el("pnlPaso/btnProximo")
                        glyph: "arrow_forward"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: Math.max(buttons.mainHeight, leer.implicitHeight, proximo.implicitHeight)
                    }
                }
                // Skip, delay and cancel in one row, their captions drawn smaller (down to 0.8) where a
                // longest word would not fit a third of the width; in two rows when even that is
                // not enough (a small phone, large text), the last across both columns.
                GridLayout {
                    id: quieter
                    Layout.fillWidth: true
                    readonly property real widestWord: Math.max(noLectura.widestWord, demorar.widestWord, cancelar.widestWord)
                    // Sideways taken as if the scroll bar were there: whether it is follows from these
                    // columns, and must not decide them in turn. Upright the buttons never scroll.
                    readonly property real third: (buttonsView.width - (step.sideways ? buttonsBar.width + 2 : 0)
                                                   - 2 * columnSpacing) / 3
                    readonly property real padding: noLectura.leftPadding + noLectura.rightPadding
                    // Only the caption shrinks, not the padding; a pixel kept, as glyphs do not grow
                    // exactly with the size.
                    readonly property real fit: widestWord > third ? (third - padding - 2) / (widestWord - padding) : 1
                    columns: fit < 0.8 ? 2 : 3
                    columnSpacing: ElementPalette.spacing
                    rowSpacing: ElementPalette.spacing
                    StepButton {
                        id: noLectura
                        element: step.el("pnlPaso/btnNoLectura")
                        glyph: "block"
                        iconPixels: 20
                        basePixels: ElementPalette.smallPixels
                        captionScale: quieter.fit
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                    StepButton {
                        id: demorar
                        element: step.el("pnlPaso/btnDemorar")
                        glyph: "pausar"
                        iconPixels: 20
                        basePixels: ElementPalette.smallPixels
                        captionScale: quieter.fit
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                    StepButton {
                        id: cancelar
                        element: step.el("pnlPaso/btnCancelar")
                        glyph: "cancelar"
                        iconPixels: 20
                        basePixels: ElementPalette.smallPixels
                        captionScale: quieter.fit
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.columnSpan: quieter.columns === 2 ? 2 : 1
                    }
                }
            }
        }
    }
}
