import QtQuick
import Camillero.Kit

// A large text of the step screens (what to do, what to find): where its longest word does not
// fit the line at `basePixels`, it is drawn smaller, down to `smallest` of that size, before a word
// is broken; `squeeze` (from the screen) makes it smaller within the same bound where the window is
// short.
ElementLabel {
    id: label
    property int basePixels: ElementPalette.bodyPixels
    property real smallest: 0.8
    property real squeeze: 1
    readonly property real room: width - leftPadding - rightPadding
    readonly property real widestWord: {
        const words = (element ? element.plainText : "").split(/\s+/)
        let widest = 0
        for (let i = 0; i < words.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(words[i]))
        return widest
    }
    // A pixel of room kept: glyphs do not grow exactly with the size.
    readonly property real fit: room > 0 && widestWord + 2 > room ? (room - 2) / widestWord : 1
    readonly property real scale: Math.max(smallest, Math.min(1, fit, squeeze))

    FontMetrics {
        id: metrics
        font.family: label.font.family
        font.bold: label.font.bold
        font.letterSpacing: label.font.letterSpacing
        font.pixelSize: label.basePixels
    }

    font.pixelSize: Math.max(Math.ceil(basePixels * smallest), Math.floor(basePixels * scale))
    // Past the smallest size a word that still does not fit breaks rather than leave its box.
    wrapMode: Text.Wrap
}
