#pragma once

// The colour of a transfer type, as the board's cards and the step screen's detail panel show it.

#include "records/Records.h"

#include <QColor>

namespace transfer {

// Named colours of transfer types.
struct TypeColors {
    static constexpr QColor _color_sincolor{0x42, 0x42, 0x42};
    static constexpr QColor _color_blue{0x15, 0x65, 0xC0};
    static constexpr QColor _color_yellow{0x8A, 0x6D, 0x00};
    static constexpr QColor _color_red{0xC6, 0x28, 0x28};
    static constexpr QColor _color_green{0x2E, 0x7D, 0x32};
    static constexpr QColor _color_orange{0xB3, 0x47, 0x00};
};

// An HTML colour ("#1565C0", "#RGBA" and "#RRGGBBAA" with the alpha last, a colour name Qt
// knows), else one of the five names, else _color_sincolor.
QColor StringToColor(const records::Text &colorName);

} // namespace transfer
