import QtQuick
import Camillero.Kit

// A card's main action (start or continue): the wide button, greyed while it has no action.
ElementButton {
    enabled: element !== null && element.interactable && element.handler !== ""
    implicitHeight: ElementPalette.touchTarget + ElementPalette.spacing
    font.bold: true
}
