#pragma once

#include <QColor>

// Colours of the dialogs. Icon tints keep at least 3:1 against the white dialog card; the light
// fill of a secondary button carries dark caption text (over 12:1).
struct DialogColors {
    static constexpr QColor colorOk{0x2E, 0x7D, 0x32};       // green 800
    static constexpr QColor colorCancel{0xC6, 0x28, 0x28};   // red 800
    static constexpr QColor colorWarning{0xB3, 0x47, 0x00};  // dark orange
    static constexpr QColor colorInfo{0x15, 0x65, 0xC0};     // blue 800
    static constexpr QColor colorQuestion{0x00, 0x69, 0x5C}; // teal 800
    static constexpr QColor colorSecondaryButton{0xE0, 0xF2, 0xF1}; // teal 50
};
