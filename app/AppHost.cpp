#include "AppHost.h"

#include "Environment.h"
#include "ScenarioRunner.h"
#include "ScenarioService.h"
#include "Session.h"

#include "platform/PrivateFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace app {

AppHost::AppHost(Options options) : m_options(std::move(options))
{
    const bool scripted = !m_options.script.isEmpty();
    m_env = std::make_unique<Environment>(scripted, m_options.demo, m_options.demoLatencyMs, m_options.demoFixtures);
    QString readUrl = m_options.readUrl, writeUrl = m_options.writeUrl, dataDir = m_options.dataDir;
    if (m_options.demo) {
        if (readUrl.isEmpty())
            readUrl = m_env->demoUrl;
        if (writeUrl.isEmpty())
            writeUrl = m_env->demoUrl;
        if (dataDir.isEmpty())
            dataDir = m_env->demoDir + QStringLiteral("/device");
        // Before the application's first request, so a scenario can play a failing start.
        if (!m_options.demoFault.isEmpty())
            if (const auto why = setServiceFaults(m_env->demoUrl, m_env->demoAdminToken, m_options.demoFault))
                m_env->log.line(*why);
    }
    m_settings = loadSettings(m_options.settingsFile, readUrl, writeUrl, dataDir);
    platform::makePrivateFolder(m_settings.dataDir, &m_env->log);
}

AppHost::~AppHost()
{
    m_session.reset();
}

void AppHost::startSession()
{
    m_session = std::make_unique<Session>(*m_env, m_settings, m_options.window);
}

void AppHost::killSession()
{
    if (m_session)
        m_session->cutOffDisk();
    m_session.reset();
}

int AppHost::run()
{
    if (m_options.script.isEmpty()) {
        startSession();
        return QGuiApplication::exec();
    }
    QFile file(m_options.script);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s:0: cannot read the scenario file\n", qPrintable(m_options.script));
        return 1;
    }
    ScenarioError error;
    ScenarioValues values;
    for (const QString &value : m_options.scriptValues)
        values.insert(value.section(u'=', 0, 0), value.section(u'=', 1));
    const auto script = parseScenario(m_options.script, QString::fromUtf8(file.readAll()), values, &error);
    if (!script) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(m_options.script), error.line, qPrintable(error.message));
        return 1;
    }
    for (const QString &text : logChecks(*script))
        m_env->log.watch(text);
    startSession();
    ScenarioRunner runner(*this, *script);
    runner.start();
    return QGuiApplication::exec();
}

} // namespace app
