#pragma once

#include "CommandLine.h"
#include "DeviceParts.h"
#include "Settings.h"

#include <memory>

namespace app {

struct Environment;
class Session;

// Runs the application: one Session at a time on a long-lived Environment. Whoever plays the
// application (the scenario runner) may end a session as a kill would and start a new one on the
// same data directory and settings.
class AppHost {
public:
    AppHost(Options options, DeviceParts parts);
    ~AppHost();

    // Starts a session and runs the event loop until the application closes.
    int run();

    Session *session() const { return m_session.get(); }
    Environment &environment() const { return *m_env; }
    void startSession();
    // Ends the session as a kill would: what its destructors would save never reaches the disk.
    void killSession();

private:
    Options m_options;
    Settings m_settings;
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<Session> m_session;
};

} // namespace app
