#pragma once

#include "CommandLine.h"
#include "Settings.h"

#include <memory>

namespace app {

struct Environment;
class Session;

// Runs the application: one Session at a time on a long-lived Environment. The scenario runner's
// "restart" kills the session and starts a new one on the same data directory and settings.
class AppHost {
public:
    explicit AppHost(Options options);
    ~AppHost();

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
