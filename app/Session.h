#pragma once

// One run of the application: the platform objects that belong to it (timers, HTTP, key store),
// the composition root and the drawn screen. A session cut off from the disk and then destroyed
// ends as the process would after a kill: nothing is saved that is not already on disk.
//
// The composition root starts first (the probe goes out, the cache files load on the worker) and
// the screens compile meanwhile on the QML loader's thread; the window is made once they are
// compiled, and shows whatever state the start has reached by then. The execution queue starts
// once the first frame is drawn. The log says "First screen drawn" at the first frame that shows
// a screen the bearer can act on.

#include "Settings.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

class QQmlApplicationEngine;
class QQmlComponent;
class QQuickWindow;

namespace platform {
class QtScheduler;
class QtHttpClient;
class FileKeyStore;
class ThreadWorker;
class DesktopVibrator;
struct Services;
}
namespace kit {
class Registry;
}

namespace app {

struct Environment;
class CompositionRoot;
class LazyCodeReader;
class LazySoundPlayer;

class Session : public QObject {
    Q_OBJECT
public:
    Session(Environment &env, const Settings &settings, QSize window);
    ~Session() override;

    kit::Registry &registry() const { return *m_registry; }
    // None until the screens are compiled, and for good when they could not be.
    QQuickWindow *window() const { return m_window; }
    // The screens are compiled: window() is the window, or none when it could not be made.
    bool windowSettled() const { return m_windowSettled; }
    // Ends the session as a kill would, once it is destroyed: nothing more is written to disk.
    void cutOffDisk();
    // The camera reader the screens use, loaded with the media module when first needed.
    LazyCodeReader &codeReader() const { return *m_codeReader; }

signals:
    // Once per session, in a later turn of the event loop than the constructor: windowSettled()
    // has become true.
    void windowReady();

private:
    void compileScreens();
    void makeWindowWhenCompiled();
    void logFirstScreenDrawn();
    void startBehindTheScreen();
    void followKeyboard();

    Environment &m_env;
    std::unique_ptr<platform::QtScheduler> m_scheduler;
    std::unique_ptr<platform::QtHttpClient> m_http;
    std::unique_ptr<platform::QtHttpClient> m_writeHttp; // the queue's own connections
    std::unique_ptr<platform::FileKeyStore> m_keys;
    std::unique_ptr<platform::ThreadWorker> m_worker;
    std::unique_ptr<LazyCodeReader> m_codeReader;
    std::unique_ptr<LazySoundPlayer> m_sound;
    std::unique_ptr<platform::DesktopVibrator> m_vibrator;
    std::unique_ptr<platform::Services> m_services;
    std::unique_ptr<kit::Registry> m_registry;
    std::unique_ptr<CompositionRoot> m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The main screen, and the login screen it loads at once: compiled side by side.
    std::unique_ptr<QQmlComponent> m_mainScreen;
    std::unique_ptr<QQmlComponent> m_loginScreen;
    std::unique_ptr<QObject> m_windowObject;
    QQuickWindow *m_window = nullptr;
    QMetaObject::Connection m_syncWatch, m_swapWatch;
    std::atomic<bool> m_syncedFrameShowsScreen = false; // written and read on the render thread
    std::atomic<bool> m_firstScreenLogged = false;
    QSize m_windowSize;
    bool m_windowSettled = false;
};

} // namespace app
