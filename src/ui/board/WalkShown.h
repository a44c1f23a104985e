#pragma once

#include "ui/shell/StepScreen.h"

namespace board {

// Whether the step screen (or the scanner over it) walks a transfer now.
inline bool walkShown()
{
    auto *pasos = shell::StepScreen::current();
    return pasos && pasos->getTrasladoActual() && pasos->isShown();
}

} // namespace board
