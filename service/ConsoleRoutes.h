#pragma once

// The dispatcher's console: its page under "/console/" and its JSON requests under
// "/console/api/", which (but for the login) need a console session.

#include "Routes.h"

#include <QtGlobal>

namespace service {

class Hospital;
class AdminAccess;
class Contacts;
class LoginThrottle;

struct ConsoleState {
    Hospital &hospital;
    AdminAccess &access;
    Contacts &contacts;
    LoginThrottle &logins;
    // Served over https: the session cookie is only ever sent back over https.
    bool https = false;
};

void addConsolePage(Routes &server);
void addConsoleSessionRoutes(Routes &server, ConsoleState state);
void addConsoleDataRoutes(Routes &server, ConsoleState state);
// Suggested bearers, the acknowledgement of what needs attention, and its allowances.
void addConsoleDeskRoutes(Routes &server, ConsoleState state);
// The day's figures ("Informes") and their tables as CSV.
void addConsoleReportRoutes(Routes &server, ConsoleState state);

} // namespace service
