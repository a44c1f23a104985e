import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "."

// A transfer's summary as TrasladoPanel.h names it, under `element` (a card or a "Traslado"
// panel): the type band, the patient, the schedule, the leg, the means of transport and the
// accessories. Elements a summary lacks are simply not drawn. A positioner over the rows: each
// row's new height moves the next at once, with no layout pass over the whole summary again.
Column {
    id: summary
    property var element: null
    function el(path) { return element ? element.child(path) : null }
    readonly property var schedule: el("pnlProgramacion/pnlContent")
    readonly property bool urgent: schedule !== null && schedule.hasColor

    spacing: ElementPalette.spacing * 0.75

    // Type, with its colour as a band, and when it is due; the time goes under the type when both
    // do not fit on one line (a small phone, large text). From the summary's width, which the grid
    // fills: from the grid's own, the columns changed after each layout and it laid out again.
    GridLayout {
        id: typeAndTime
        width: parent.width
        columns: typeLabel.implicitWidth + 8 + schedulePanel.implicitWidth + 3 * ElementPalette.spacing > summary.width ? 1 : 2
        rowSpacing: ElementPalette.spacing / 2
        columnSpacing: ElementPalette.spacing
        ElementPanel {
            element: summary.el("pnlColorTraslado")
            Layout.fillWidth: true
            implicitHeight: typeRow.implicitHeight
            RowLayout {
                id: typeRow
                anchors { left: parent.left; right: parent.right }
                spacing: ElementPalette.spacing
                Rectangle {
                    implicitWidth: 8
                    implicitHeight: 28
                    radius: 4
                    color: typeLabel.element && typeLabel.element.hasColor ? typeLabel.element.color : ElementPalette.divider
                }
                // The type's colour is the band's; the name stays dark to be read on any colour.
                ElementLabel {
                    id: typeLabel
                    element: summary.el("pnlColorTraslado/lblTipoTraslado")
                    Layout.fillWidth: true
                    color: ElementPalette.text
                    font.bold: true
                }
            }
        }
        ElementPanel {
            id: schedulePanel
            element: summary.el("pnlProgramacion")
            implicitWidth: when.implicitWidth + 2 * ElementPalette.spacing
            implicitHeight: Math.max(32, when.implicitHeight + ElementPalette.spacing)
            radius: ElementPalette.radius
            color: summary.urgent ? "transparent" : ElementPalette.surfaceAlt
            ElementImage { element: summary.schedule; anchors.fill: parent; radius: ElementPalette.radius }
            Row {
                id: when
                anchors.centerIn: parent
                spacing: 4
                Text {
                    visible: summary.urgent
                    anchors.verticalCenter: parent.verticalCenter
                    text: ElementIcons.glyph("warning")
                    font.family: ElementIcons.family
                    font.pixelSize: 18
                    color: ElementPalette.textOnDanger
                }
                Repeater {
                    model: ["pnlProgramacion/lblFecha", "pnlProgramacion/lblHora"]
                    ElementLabel {
                        required property string modelData
                        element: summary.el(modelData)
                        wrapMode: Text.NoWrap
                        font.bold: true
                        color: summary.urgent ? ElementPalette.textOnDanger : ElementPalette.text
                    }
                }
            }
        }
    }

    // The patient, and the transfer's observation.
    RowLayout {
        width: parent.width
        spacing: ElementPalette.spacing
        ElementImage {
            element: summary.el("imgSexo")
            iconPixels: 36
            backdrop: ElementPalette.primary // the birthday picture is white
            Layout.alignment: Qt.AlignTop
        }
        // A positioner, as in SummarySection: the name's wrapped height moves the line below it.
        Column {
            id: patient
            Layout.fillWidth: true
            spacing: 0
            ElementLabel {
                element: summary.el("lblPaciente")
                width: patient.width
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font.bold: true
            }
            ElementLabel {
                element: summary.el("lblEdadDocumento")
                visible: element ? element.shown && element.text !== "" : false
                width: patient.width
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: element && element.hasColor ? element.color : ElementPalette.textMuted
            }
        }
        IconButton { element: summary.el("Button"); sprite: "info"; Layout.alignment: Qt.AlignTop }
    }

    // The current leg, side by side; one under the other in a narrow column (sideways, large text),
    // where halves would break a site's every word. From the summary's width, not the grid's own:
    // a grid whose columns change while it lays itself out is left half laid out.
    GridLayout {
        width: parent.width
        columns: summary.width < 18 * ElementPalette.bodyPixels ? 1 : 2
        columnSpacing: ElementPalette.spacing
        rowSpacing: summary.spacing
        SummarySection {
            element: summary.el("pnlOrigen")
            texts: [summary.el("pnlOrigen/lblOrigen")]
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
        }
        SummarySection {
            element: summary.el("pnlDestino")
            texts: [summary.el("pnlDestino/lblDestino")]
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            // The destinations button or its disabled twin, whichever the transfer shows.
            IconButton {
                readonly property var several: summary.el("pnlDestino/btnDestinos")
                element: several && several.shown ? several : summary.el("pnlDestino/btnDestinosDisable")
                sprite: "destinos"
            }
        }
    }

    // Means of transport (its picture says what it is) and round trip, on one line.
    RowLayout {
        width: parent.width
        spacing: ElementPalette.spacing
        SummarySection {
            element: summary.el("pnlMedioTransporte")
            texts: [summary.el("pnlMedioTransporte/lblMedioTransporte")]
            captioned: false
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
        }
        ElementPanel {
            element: summary.el("pnlTipoTraslado")
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            implicitHeight: roundTrip.implicitHeight
            RowLayout {
                id: roundTrip
                anchors { left: parent.left; right: parent.right }
                spacing: ElementPalette.spacing / 2
                Label {
                    text: "Ida y vuelta:"
                    font.pixelSize: ElementPalette.smallPixels
                    color: ElementPalette.textMuted
                }
                ElementLabel { element: summary.el("pnlTipoTraslado/lblTipoTraslado"); Layout.fillWidth: true; font.bold: true }
            }
        }
    }

    // Accessories and care, in the two columns the system fills.
    SummarySection {
        element: summary.el("pnlAccesoriosCuidados")
        texts: [summary.el("pnlAccesoriosCuidados/lblAccesorios1"), summary.el("pnlAccesoriosCuidados/lblAccesorios2")]
        width: parent.width
    }
}
