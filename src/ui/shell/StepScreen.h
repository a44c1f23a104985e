#pragma once

// What the board asks of the step screen (PasosManagement), found as the board shell is.

#include "data/ScreenCalls.h"
#include "records/Records.h"

namespace shell {

class StepScreen : public data::ScreenCall<StepScreen> {
public:
    virtual ~StepScreen() = default;

    // Opens on the transfer in progress (quiet: a resume the bearer did not ask for).
    virtual void init(bool quiet) = 0;
    // The transfer walked; none when no walk is open.
    virtual records::Ref<records::Traslado> getTrasladoActual() const = 0;
    // Any panel of the step screen is on screen, or the scanner opened from it.
    virtual bool isShown() const = 0;
    // A transfer was assigned while the bearer walks.
    virtual void showNuevoTraslado() = 0;
    // The session ends: every panel closes, nothing is written.
    virtual void closeAll() = 0;
    // The service ended the transfer walked: the walk closes as at a logout.
    virtual void closeWalk() = 0;
};

} // namespace shell
