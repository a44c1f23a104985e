#pragma once

#include <QColor>

// The colours the board sets on its elements, in one place. Indicator and tab colours keep at
// least 3:1 against the white board and 4.5:1 for the text drawn on them; the type colours are
// text colours on a white card, so they keep 4.5:1 too (hence the dark yellow and orange).
struct BoardColors {
    // Bearer and transfer indicators.
    static constexpr QColor colorLibre{0x2E, 0x7D, 0x32};       // green 800
    static constexpr QColor colorOcupado{0xC6, 0x28, 0x28};     // red 800
    static constexpr QColor colorSinTraslado{0x61, 0x61, 0x61}; // grey 700

    // Tab backgrounds: white text on the selected one, dark text on the other.
    static constexpr QColor colorSeleccionado{0x00, 0x69, 0x5C};
    static constexpr QColor colorDeseleccionado{0xE0, 0xF2, 0xF1};

    // Patient icon tints on the cards; the birthday icon is always white.
    static constexpr QColor colorMasculino{0x15, 0x65, 0xC0};
    static constexpr QColor colorFemenino{0xAD, 0x14, 0x57};
    static constexpr QColor colorNeutro{0x54, 0x6E, 0x7A};
    static constexpr QColor colorCumpleanos{0xFF, 0xFF, 0xFF};
    static constexpr QColor colorFueraHorario{0x75, 0x75, 0x75}; // the later cards' own tint

    // Card backgrounds and accents.
    static constexpr QColor colorPausado{0xFF, 0xE0, 0xB2};
    static constexpr QColor colorDeshabilitado{0xBD, 0xBD, 0xBD};
    static constexpr QColor colorUrgente{0xC6, 0x28, 0x28};
};
