import QtQuick
import Camillero.Kit

// Draws the detail panel "Traslado" (TrasladoPanel.h): one transfer in full, on a card-like
// surface. Place it with a width; it takes the height it needs.
ElementPanel {
    id: panel
    color: ElementPalette.surface
    radius: ElementPalette.radius
    border.color: ElementPalette.divider
    implicitHeight: summary.implicitHeight + 2 * ElementPalette.spacing

    TrasladoSummary {
        id: summary
        element: panel.element
        x: ElementPalette.spacing
        y: ElementPalette.spacing
        width: parent.width - 2 * ElementPalette.spacing
    }
}
