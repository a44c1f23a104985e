pragma Singleton
import QtQuick

// The look of the application in one place: a calm clinical palette. Every text colour here meets
// WCAG AA (4.5:1) on the background it is meant for, and every outline that shows where a control
// is meets 3:1 against what surrounds it. Colours that carry meaning for the system (free, busy,
// urgent ...) belong to the controllers and are set from C++.
QtObject {
    readonly property color background: "#f3f6f7"      // screen
    readonly property color surface: "#ffffff"         // cards, dialogs, fields
    readonly property color surfaceAlt: "#e6eef0"      // headers, tabs not selected
    readonly property color divider: "#c9d5d9"         // decoration only: never the edge of a control
    readonly property color outline: "#6b7b82"         // edges of fields, boxes, switches: 3.7:1 or more on any surface
    readonly property color scrim: "#99000000"         // behind dialogs

    readonly property color text: "#1d2a30"            // on surface/background: 14:1
    readonly property color textMuted: "#4a5b63"       // on surface: 7:1, on surfaceAlt: 6:1
    readonly property color textDisabled: "#53646c"    // on surfaceAlt: 5.2:1

    readonly property color primary: "#00695c"         // header, main buttons
    readonly property color textOnPrimary: "#ffffff"   // on primary: 6.6:1
    readonly property color accent: "#1565c0"          // links, focus
    readonly property color textOnAccent: "#ffffff"    // on accent: 5.8:1
    readonly property color danger: "#b3261e"          // cancel, errors
    readonly property color textOnDanger: "#ffffff"    // on danger: 6.5:1
    readonly property color success: "#2e7d32"
    readonly property color textOnSuccess: "#ffffff"   // on success: 5.1:1
    readonly property color warning: "#8a4b00"         // things waiting
    readonly property color textOnWarning: "#ffffff"   // on warning: 6.8:1
    readonly property color icon: "#37474f"            // untinted pictures

    // The platform's text scale (1.0 to 1.3); the main screen binds it to the element registry's.
    property real textScale: 1.0
    // Text sizes at the bearer's scale; a phone never shows body text below 16.
    function scaled(pixels) { return Math.round(pixels * textScale) }
    readonly property int bodyPixels: scaled(16)
    readonly property int smallPixels: scaled(14)
    readonly property int titlePixels: scaled(20)

    readonly property int touchTarget: 48              // minimum side of anything pressable
    readonly property int spacing: 8
    readonly property int radius: 8
}
