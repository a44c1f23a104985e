#pragma once

#include "Routes.h"

namespace service {

class Hospital;
class RequestLog;
class Faults;

// The console's and the tests' interface under "/admin/": JSON in and out, never recorded in
// the request log and never subject to injected faults.
void addAdminRoutes(Routes &server, Hospital &hospital, RequestLog &log, Faults &faults);
void addDiagnosticRoutes(Routes &server, RequestLog &log, Faults &faults);

} // namespace service
