#pragma once

// camillero --script FILE: the application on the phone a scenario plays (ScenarioDevice.h),
// with the runner playing the scenario against it.

namespace app {
struct Options;
}

namespace scenario {

// Runs the event loop until the scenario ends: 0 when every step held, 1 otherwise (and for a
// file that cannot be read or parsed), with "FILE:LINE: why" on standard error.
int play(const app::Options &options);

} // namespace scenario
