import QtQuick
import "."

// The step screen (PasosManagement), over the board between its header and the bottom: the step,
// then, each above the one before, skipping a reading, delaying, the delay, cancelling and the end.
ElementPanel {
    id: screen
    required property var ui

    element: ui.element("PasosManagement")
    anchors.fill: parent

    StepPanel { ui: screen.ui; anchors.fill: parent }
    BoardReasonPanel { ui: screen.ui; base: "PasosManagement/pnlNoLectura"; anchors.fill: parent }
    BoardReasonPanel { ui: screen.ui; base: "PasosManagement/pnlDemorar"; anchors.fill: parent }
    StepDelayed { ui: screen.ui; anchors.fill: parent }
    BoardReasonPanel { ui: screen.ui; base: "PasosManagement/pnlCancelar"; anchors.fill: parent }
    StepEnd { ui: screen.ui; anchors.fill: parent }
}
