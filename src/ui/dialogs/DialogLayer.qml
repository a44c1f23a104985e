import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Camillero.Kit

// Every modal message of the application, above all other screens: the full-screen disconnected
// notice, the dim shared layer, and one card per dialog kind.
Item {
    id: layer
    required property var ui
    anchors.fill: parent

    function at(path) { return ui.element("DialogManagement/" + path) }

    DisconnectedNotice { element: layer.at("pnlDesconectado") }

    ElementPanel {
        anchors.fill: parent
        color: ElementPalette.scrim
        element: layer.at("pnlDialog")
        PressBlocker { anchors.fill: parent }
    }

    DialogCard {
        id: simple
        element: layer.at("pnlDialogSimple")
        DialogButton { element: layer.at("pnlDialogSimple/btnOk") }

        // "DialogSimpleOpen" pops the card in; on "DialogSimpleNone" the panel hides at once.
        Connections {
            target: layer.at("pnlDialogSimple/Animator")
            function onPlayed(state) { if (state === "DialogSimpleOpen") popIn.restart() }
        }
        ParallelAnimation {
            id: popIn
            objectName: "dialogSimplePopIn"
            NumberAnimation { target: simple.card; property: "scale"; from: 0.85; to: 1; duration: 180; easing.type: Easing.OutBack }
            NumberAnimation { target: simple.card; property: "opacity"; from: 0; to: 1; duration: 140 }
        }
    }

    DialogCard {
        element: layer.at("pnlDialogYesNo")
        DialogButton { element: layer.at("pnlDialogYesNo/btnNo") }
        DialogButton { element: layer.at("pnlDialogYesNo/btnYes") }
    }

    // The inverted question puts the weight on "no": it is the safe answer there.
    DialogCard {
        element: layer.at("pnlDialogYesNoInverted")
        DialogButton { element: layer.at("pnlDialogYesNoInverted/btnYes") }
        DialogButton { element: layer.at("pnlDialogYesNoInverted/btnNo") }
    }

    DialogCard {
        element: layer.at("pnlDialogAlternativeDefault")
        DialogButton { element: layer.at("pnlDialogAlternativeDefault/btnAlternative") }
        DialogButton { element: layer.at("pnlDialogAlternativeDefault/btnDefault") }
    }

    // Options may carry long captions: one full-width button each, stacked.
    DialogCard {
        element: layer.at("pnlDialogOptions")
        buttonRow: false
        above: [
            DialogButton { Layout.fillWidth: true; element: layer.at("pnlDialogOptions/btnOption1") },
            DialogButton { Layout.fillWidth: true; element: layer.at("pnlDialogOptions/btnOption2") }
        ]
    }

    DialogCard {
        element: layer.at("pnlDialogLogout")
        above: ElementToggle {
            Layout.fillWidth: true
            text: "Terminar turno"
            element: layer.at("pnlDialogLogout/chkTurno")
        }
        DialogButton { element: layer.at("pnlDialogLogout/btnNo") }
        DialogButton { element: layer.at("pnlDialogLogout/btnYes") }
    }
}
