import QtQuick
import QtQuick.Controls
import Camillero.Kit

// A transfer's summary as TrasladoPanel.h names it, under `element` (a card or a "Traslado"
// panel): the type band, the patient, the schedule, the leg, the means of transport and the
// accessories. Elements a summary lacks are simply not drawn.
// Every part takes its width from the summary's by bindings, not from a layout or anchors: those
// give it only once the text is complete, which then lays out again at each width it passes.
Column {
    id: summary
    property var element: null
    function el(path) { return element ? element.child(path) : null }
    // Only a card marks its time urgent.
    readonly property var schedule: element ? element.optionalChild("pnlProgramacion/pnlContent") : null
    readonly property bool urgent: schedule !== null && schedule.hasColor
    readonly property real gap: ElementPalette.spacing

    spacing: ElementPalette.spacing * 0.75

    // Type, with its colour as a band, and when it is due; the time goes under the type when both
    // do not fit on one line (a small phone, large text).
    Item {
        id: typeAndTime
        readonly property bool both: typePanel.visible && schedulePanel.visible
        readonly property bool oneLine: typeLabel.implicitWidth + 8 + schedulePanel.implicitWidth + 3 * summary.gap <= summary.width
        readonly property real rowHeight: Math.max(typePanel.visible ? typePanel.height : 0, schedulePanel.visible ? schedulePanel.height : 0)
        width: parent.width
        height: both && !oneLine ? typePanel.height + summary.gap / 2 + schedulePanel.height : rowHeight

        ElementPanel {
            id: typePanel
            element: summary.el("pnlColorTraslado")
            width: typeAndTime.both && typeAndTime.oneLine ? parent.width - schedulePanel.width - summary.gap : parent.width
            height: typeRow.height
            y: typeAndTime.both && !typeAndTime.oneLine ? 0 : (typeAndTime.rowHeight - height) / 2
            Item {
                id: typeRow
                width: parent.width
                height: Math.max(band.height, typeLabel.height)
                Rectangle {
                    id: band
                    width: 8
                    height: 28
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: typeLabel.element && typeLabel.element.hasColor ? typeLabel.element.color : ElementPalette.divider
                }
                // The type's colour is the band's; the name stays dark to be read on any colour.
                ElementLabel {
                    id: typeLabel
                    element: summary.el("pnlColorTraslado/lblTipoTraslado")
                    x: band.width + summary.gap
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    color: ElementPalette.text
                    font.bold: true
                }
            }
        }
        ElementPanel {
            id: schedulePanel
            element: summary.el("pnlProgramacion")
            x: typeAndTime.both && typeAndTime.oneLine ? parent.width - width : 0
            y: typeAndTime.both && !typeAndTime.oneLine ? typePanel.height + summary.gap / 2 : (typeAndTime.rowHeight - height) / 2
            width: Math.min(implicitWidth, parent.width)
            height: implicitHeight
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
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Urgente"
                    Accessible.ignored: !visible
                }
                ScheduleText { element: summary.el("pnlProgramacion/lblFecha") }
                ScheduleText { element: summary.el("pnlProgramacion/lblHora") }
            }
        }
    }

    // The patient, and the transfer's observation.
    Item {
        width: parent.width
        height: Math.max(sex.visible ? sex.height : 0, patient.height, info.visible ? info.height : 0)
        ElementImage {
            id: sex
            element: summary.el("imgSexo")
            iconPixels: 36
            backdrop: ElementPalette.primary // the birthday picture is white
        }
        // A positioner, as in SummarySection: the name's wrapped height moves the line below it.
        Column {
            id: patient
            x: sex.visible ? sex.width + summary.gap : 0
            y: (parent.height - height) / 2
            width: parent.width - x - (info.visible ? info.width + summary.gap : 0)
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
        IconButton { id: info; element: summary.el("Button"); sprite: "info"; x: parent.width - width }
    }

    // The current leg, side by side; one under the other in a narrow column (sideways, large text),
    // where halves would break a site's every word.
    Item {
        id: leg
        readonly property bool sideBySide: summary.width >= 18 * ElementPalette.bodyPixels && origen.visible && destino.visible
        readonly property real columnWidth: sideBySide ? (width - summary.gap) / 2 : width
        width: parent.width
        height: sideBySide ? Math.max(origen.height, destino.height)
              : (origen.visible ? origen.height : 0) + (destino.visible ? destino.height : 0)
                + (origen.visible && destino.visible ? summary.spacing : 0)
        SummarySection {
            id: origen
            element: summary.el("pnlOrigen")
            texts: [summary.el("pnlOrigen/lblOrigen")]
            width: leg.columnWidth
            height: implicitHeight
        }
        SummarySection {
            id: destino
            element: summary.el("pnlDestino")
            texts: [summary.el("pnlDestino/lblDestino")]
            x: leg.sideBySide ? Math.round(origen.width + summary.gap) : 0
            y: leg.sideBySide || !origen.visible ? 0 : origen.height + summary.spacing
            width: leg.columnWidth
            height: implicitHeight
            // The destinations button or its disabled twin, whichever the transfer shows.
            IconButton {
                readonly property var several: summary.el("pnlDestino/btnDestinos")
                element: several && several.shown ? several : summary.el("pnlDestino/btnDestinosDisable")
                sprite: "destinos"
            }
        }
    }

    // Means of transport (its picture says what it is) and round trip, on one line.
    Item {
        id: transport
        readonly property bool both: medio.visible && roundTripPanel.visible
        readonly property real columnWidth: both ? (width - summary.gap) / 2 : width
        width: parent.width
        height: Math.max(medio.visible ? medio.height : 0, roundTripPanel.visible ? roundTripPanel.height : 0)
        SummarySection {
            id: medio
            element: summary.el("pnlMedioTransporte")
            texts: [summary.el("pnlMedioTransporte/lblMedioTransporte")]
            captioned: false
            width: transport.columnWidth
            height: implicitHeight
        }
        ElementPanel {
            id: roundTripPanel
            element: summary.el("pnlTipoTraslado")
            x: transport.both ? Math.round(medio.width + summary.gap) : 0
            width: transport.columnWidth
            height: roundTrip.height
            Item {
                id: roundTrip
                width: parent.width
                height: Math.max(roundTripCaption.height, roundTripValue.height)
                // Centred on whole pixels, as a layout places them.
                Label {
                    id: roundTripCaption
                    y: Math.round((parent.height - height) / 2)
                    text: "Ida y vuelta:"
                    font.pixelSize: ElementPalette.smallPixels
                    color: ElementPalette.textMuted
                }
                ElementLabel {
                    id: roundTripValue
                    element: summary.el("pnlTipoTraslado/lblTipoTraslado")
                    x: Math.round(roundTripCaption.width + summary.gap / 2)
                    y: Math.round((parent.height - height) / 2)
                    width: parent.width - x
                    font.bold: true
                }
            }
        }
    }

    // Accessories and care, in the two columns the system fills.
    SummarySection {
        element: summary.el("pnlAccesoriosCuidados")
        texts: [summary.el("pnlAccesoriosCuidados/lblAccesorios1"), summary.el("pnlAccesoriosCuidados/lblAccesorios2")]
        width: parent.width
    }

    component ScheduleText: ElementLabel {
        wrapMode: Text.NoWrap
        font.bold: true
        color: summary.urgent ? ElementPalette.textOnDanger : ElementPalette.text
    }
}
