#pragma once

#include <QColor>

// The colours the step screen sets on its elements. The detail panel is drawn on a light surface,
// so every colour here keeps at least 4.5:1 against white.
struct StepColors {
    // A highlighted section of the detail panel (title picture and text), and the readings confirmed.
    static constexpr QColor colorLibre{0x2E, 0x7D, 0x32};
    // A section that is not highlighted: its title picture, and its text.
    static constexpr QColor colorTitulo{0x4A, 0x5B, 0x63};
    static constexpr QColor colorTexto{0x1D, 0x2A, 0x30};
    // The patient's name and age when not highlighted: the layout's plain text, since white would
    // vanish on the light panel.
    static constexpr QColor colorPaciente{0x1D, 0x2A, 0x30};
    // Patient pictures. The birthday one is a strong colour of its own: white would vanish on the
    // light panel.
    static constexpr QColor colorMasculino{0x15, 0x65, 0xC0};
    static constexpr QColor colorFemenino{0xAD, 0x14, 0x57};
    static constexpr QColor colorNeutro{0x54, 0x6E, 0x7A};
    static constexpr QColor colorCumpleanos{0x6A, 0x1B, 0x9A};
    // The step's buttons: reading, the quieter ones (skip, delay, cancel: dark text on them).
    static constexpr QColor colorLeer{0x00, 0x69, 0x5C};
    static constexpr QColor colorSuave{0xE0, 0xF2, 0xF1};
    // The banner of a transfer assigned during the walk: white text on it.
    static constexpr QColor colorAviso{0x15, 0x65, 0xC0};
    // A skipped reading and a cancelled transfer.
    static constexpr QColor colorSalteado{0xB3, 0x47, 0x00};
    static constexpr QColor colorCancelado{0xC6, 0x28, 0x28};
};
