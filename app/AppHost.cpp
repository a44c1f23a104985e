/*
 * Fixes the run's settings once, on an Environment that outlives the sessions, then starts and
 * ends Sessions on the two. The constructor builds the Environment first because a demo run takes
 * its address and folder from it. run() blocks in the event loop once a session exists.
 */
#include "AppHost.h"

#include "Environment.h"
#include "Session.h"

#include "platform/PrivateFolder.h"

#include <QGuiApplication>

namespace app {

AppHost::AppHost(Options options, DeviceParts parts) : m_options(std::move(options))
{
    m_env = std::make_unique<Environment>(std::move(parts), m_options);
    QString readUrl = m_options.readUrl, writeUrl = m_options.writeUrl, dataDir = m_options.dataDir;
    // Explicit options win: with --demo and --read-url given, just the write URL and data
    // directory come from the demo.
    if (m_options.demo) {
        if (readUrl.isEmpty())
            readUrl = m_env->demoUrl;
        if (writeUrl.isEmpty())
            writeUrl = m_env->demoUrl;
        if (dataDir.isEmpty())
            dataDir = m_env->demoDir + QStringLiteral("/device");
    }
    m_settings = loadSettings(m_options.settingsFile, readUrl, writeUrl, dataDir);
    platform::makePrivateFolder(m_settings.dataDir, &m_env->log);
}

AppHost::~AppHost()
{
    // The session works on *m_env, so it goes first.
    m_session.reset();
}

void AppHost::startSession()
{
    // The new Session is built before the assignment destroys an old one, so a restart needs
    // killSession() first to keep two from overlapping on one data directory.
    m_session = std::make_unique<Session>(*m_env, m_settings, m_options.window);
}

void AppHost::killSession()
{
    // The cut must precede the reset, which runs the destructors that would save.
    if (m_session)
        m_session->cutOffDisk();
    m_session.reset();
}

int AppHost::run()
{
    startSession();
    return QGuiApplication::exec();
}

} // namespace app
