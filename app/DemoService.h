#pragma once

// The embedded demo hospital service, from the module camillero_demo beside the executable. A
// normal start never loads it, so it maps none of the libraries the service needs.

#include "demo/DemoModule.h"

#include <QString>
#include <memory>

namespace app {

// The module's service object, or nothing and why when the module cannot be loaded. The module
// stays loaded for the rest of the process: its threads and statics must not outlive its code.
std::unique_ptr<DemoModule> loadDemoModule(QString *why);

// One process-wide object for blocking GETs to a service (the scenario runner's checks).
DemoModule *demoClient(QString *why);

} // namespace app
