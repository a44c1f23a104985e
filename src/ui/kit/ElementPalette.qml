pragma Singleton
import QtQuick

// The look of the application in one place: a calm clinical palette. Every text colour here meets
// WCAG AA (4.5:1) on the background it is meant for. Colours that carry meaning for the system
// (free, busy, urgent ...) belong to the controllers and are set from C++.
QtObject {
    readonly property color background: "#f3f6f7"      // screen
    readonly property color surface: "#ffffff"         // cards, dialogs, fields
    readonly property color surfaceAlt: "#e6eef0"      // headers, tabs not selected
    readonly property color divider: "#c9d5d9"
    readonly property color scrim: "#99000000"         // behind dialogs

    readonly property color text: "#1d2a30"            // on surface/background: 14:1
    readonly property color textMuted: "#4a5b63"       // on surface: 7:1
    readonly property color textDisabled: "#5f7179"    // on surface: 5:1

    readonly property color primary: "#00695c"         // header, main buttons
    readonly property color textOnPrimary: "#ffffff"   // on primary: 6.6:1
    readonly property color accent: "#1565c0"          // links, focus
    readonly property color textOnAccent: "#ffffff"    // on accent: 5.8:1
    readonly property color danger: "#b3261e"          // cancel, errors
    readonly property color textOnDanger: "#ffffff"    // on danger: 6.5:1
    readonly property color success: "#2e7d32"
    readonly property color textOnSuccess: "#ffffff"   // on success: 5.1:1
    readonly property color icon: "#37474f"            // untinted pictures

    readonly property int bodyPixels: 16               // never smaller on a phone
    readonly property int titlePixels: 20
    readonly property int touchTarget: 48              // minimum side of anything pressable
    readonly property int spacing: 8
    readonly property int radius: 8
}
