import QtQuick
import Camillero.Kit
import Camillero.Transfer

// The step screen (PasosManagement), over the board between its header and the bottom: the step,
// then, each above the one before, skipping a reading, delaying, the delay, cancelling and the end.
// The panels over the step are built only while shown.
ElementPanel {
    id: screen
    required property var ui
    function el(path) { return ui.element("PasosManagement/" + path) }

    element: ui.element("PasosManagement")
    anchors.fill: parent

    // While any of its panels is up, presses do not reach the board behind.
    PressBlocker {
        anchors.fill: parent
        visible: screen.element ? screen.element.elements.some(function (panel) { return panel.shownInTree }) : false
    }
    StepPanel { ui: screen.ui; anchors.fill: parent }
    PanelLoader {
        element: screen.el("pnlNoLectura")
        anchors.fill: parent
        sourceComponent: ReasonPanel { ui: screen.ui; base: "PasosManagement/pnlNoLectura" }
    }
    PanelLoader {
        element: screen.el("pnlDemorar")
        anchors.fill: parent
        sourceComponent: ReasonPanel { ui: screen.ui; base: "PasosManagement/pnlDemorar" }
    }
    PanelLoader {
        element: screen.el("pnlDemorado")
        anchors.fill: parent
        sourceComponent: StepDelayed { ui: screen.ui }
    }
    PanelLoader {
        element: screen.el("pnlCancelar")
        anchors.fill: parent
        sourceComponent: ReasonPanel { ui: screen.ui; base: "PasosManagement/pnlCancelar" }
    }
    PanelLoader {
        element: screen.el("pnlFinalizadoCancelado")
        anchors.fill: parent
        sourceComponent: StepEnd { ui: screen.ui }
    }
}
