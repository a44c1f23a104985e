#pragma once

// One run of the application: the platform objects that belong to it (timers, HTTP, key store),
// the composition root and the drawn screen. Ending a session is ending the process as after a
// kill: nothing is saved that is not already on disk.

#include "Settings.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace platform {
class QtScheduler;
class QtHttpClient;
class FileKeyStore;
class ThreadWorker;
struct Services;
}
namespace kit {
class Registry;
}

namespace app {

struct Environment;
class CompositionRoot;

class Session {
public:
    Session(Environment &env, const Settings &settings, QSize window);
    ~Session();

    kit::Registry &registry() const { return *m_registry; }
    QQuickWindow *window() const { return m_window; }
    // The camera reader decodes this text; why it could not, when it could not.
    std::optional<QString> scan(const QString &text);

private:
    Environment &m_env;
    std::unique_ptr<platform::QtScheduler> m_scheduler;
    std::unique_ptr<platform::QtHttpClient> m_http;
    std::unique_ptr<platform::FileKeyStore> m_keys;
    std::unique_ptr<platform::ThreadWorker> m_worker;
    std::unique_ptr<platform::Services> m_services;
    std::unique_ptr<kit::Registry> m_registry;
    std::unique_ptr<CompositionRoot> m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace app
