#include "Session.h"

#include "CompositionRoot.h"
#include "Environment.h"
#include "LazyMedia.h"

#include "platform/AppCloser.h"
#include "platform/CodeReader.h"
#include "platform/KeyStore.h"
#include "platform/PushClient.h"
#include "platform/QtHttpClient.h"
#include "platform/QtScheduler.h"
#include "platform/Services.h"
#include "platform/Vibrator.h"
#include "platform/WindowFacts.h"
#include "platform/Worker.h"
#include "ui/common/InputfieldSlideScreen.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Element.h"
#include "ui/kit/IconFont.h"
#include "ui/kit/QmlModules.h"
#include "ui/kit/Registry.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace app {

Session::Session(Environment &env, const Settings &settings, QSize window)
    : m_env(env)
    , m_scheduler(std::make_unique<platform::QtScheduler>())
    , m_http(std::make_unique<platform::QtHttpClient>())
    , m_writeHttp(std::make_unique<platform::QtHttpClient>())
    , m_keys(std::make_unique<platform::FileKeyStore>(settings.dataDir))
    , m_worker(std::make_unique<platform::ThreadWorker>())
    , m_registry(std::make_unique<kit::Registry>())
    , m_windowSize(window)
{
    auto makeReader = [this, &env](MediaModule &module) { return env.makeCodeReader(module, *m_scheduler, env.log); };
    m_codeReader = std::make_unique<LazyCodeReader>(makeReader, env.log);
    m_sound = std::make_unique<LazySoundPlayer>(env.log);
    m_vibrator = std::make_unique<platform::DesktopVibrator>(env.log);
    m_services.reset(new platform::Services{*env.clock, *m_scheduler, env.log, *m_http, *env.network, *m_keys,
                                            *env.closer, env.push.get(), &env.window, m_codeReader.get(),
                                            m_sound.get()});
    m_services->worker = m_worker.get();
    m_services->writeHttp = m_writeHttp.get();
    m_services->vibrator = m_vibrator.get();
    m_http->setMaxAnswerBytes(settings.maxAnswerBytes);
    m_writeHttp->setMaxAnswerBytes(settings.maxAnswerBytes);
    // The screens compile on the QML loader's thread while this one builds and starts the root.
    compileScreens();
    m_root = std::make_unique<CompositionRoot>(*m_services, settings, *m_registry);

    env.window.expectWindow(window);
    m_root->start();
}

Session::~Session()
{
    // The screen goes first: nothing drawn may outlive the elements it binds to.
    m_windowObject.reset();
    m_loginScreen.reset();
    m_mainScreen.reset();
    m_engine.reset();
    m_root.reset();
    m_codeReader.reset();
}

void Session::compileScreens()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    kit::addQmlModules(*m_engine);
    m_mainScreen = std::make_unique<QQmlComponent>(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Camillero/App/MainScreen.qml")),
                                                   QQmlComponent::Asynchronous);
    m_loginScreen = std::make_unique<QQmlComponent>(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Camillero/Login/LoginScreen.qml")),
                                                    QQmlComponent::Asynchronous);
    for (QQmlComponent *component : {m_mainScreen.get(), m_loginScreen.get()})
        connect(component, &QQmlComponent::statusChanged, this, &Session::makeWindowWhenCompiled);
    // Compiled already (a cache hit) or not: the window comes in a later turn of the loop.
    QMetaObject::invokeMethod(this, &Session::makeWindowWhenCompiled, Qt::QueuedConnection);
}

void Session::makeWindowWhenCompiled()
{
    if (m_windowSettled || m_mainScreen->isLoading() || m_loginScreen->isLoading())
        return;
    m_windowSettled = true;
    // Before the window exists (see kit::loadIconFont); by now the screens' compilation has
    // started the font database on the loader's thread, so adding a font is cheap.
    if (!kit::loadIconFont())
        m_env.log.line(QStringLiteral("The icon font could not be loaded"));
    kit::installAccessibility();
    if (m_mainScreen->isReady()) {
        m_windowObject.reset(m_mainScreen->createWithInitialProperties(
            {{QStringLiteral("ui"), QVariant::fromValue<QObject *>(m_registry.get())},
             {QStringLiteral("width"), m_windowSize.width()},
             {QStringLiteral("height"), m_windowSize.height()}}));
        m_window = qobject_cast<QQuickWindow *>(m_windowObject.get());
        if (m_window)
            m_env.log.line(QStringLiteral("Main screen compiled: window made"));
    }
    if (!m_window) {
        for (QQmlComponent *component : {m_mainScreen.get(), m_loginScreen.get()})
            if (component->isError())
                m_env.log.line(component->errorString().trimmed());
        m_env.log.line(QStringLiteral("The main screen could not be loaded"));
    }
    m_env.window.setWindow(m_window);
    logFirstScreenDrawn();
    startBehindTheScreen();
    followKeyboard();
    emit windowReady();
}

// What the first screen does not need starts once it is drawn (at once when there is no window).
void Session::startBehindTheScreen()
{
    if (!m_window) {
        m_root->startBehindTheScreen();
        return;
    }
    connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        // Out of the frame's own signal, which may come from the render thread.
        QTimer::singleShot(0, this, [this] { m_root->startBehindTheScreen(); });
    }, Qt::SingleShotConnection);
}

// The first frame that shows a screen the bearer can act on (the login panel, or a dialog): what
// start-up is timed to, in the log. What a frame shows is read as it synchronises (this thread
// waits meanwhile), and the line is written as that frame is swapped, both on the render thread
// when there is one: the line then comes with the frame, not when this thread is next free.
void Session::logFirstScreenDrawn()
{
    if (!m_window)
        return;
    const kit::Element *login = m_registry->element(QStringLiteral("LoginManagement/pnlLogin"));
    const kit::Element *dialogs = m_registry->element(QStringLiteral("DialogManagement"));
    auto showsScreen = [login, dialogs] {
        if (login && login->shownInTree())
            return true;
        return dialogs && std::any_of(dialogs->children().cbegin(), dialogs->children().cend(),
                                      [](const kit::Element *panel) { return panel->shownInTree(); });
    };
    m_syncWatch = connect(m_window, &QQuickWindow::afterSynchronizing, this, [this, showsScreen] {
        m_syncedFrameShowsScreen = showsScreen();
    }, Qt::DirectConnection);
    m_swapWatch = connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_syncedFrameShowsScreen || m_firstScreenLogged.exchange(true))
            return;
        disconnect(m_syncWatch);
        disconnect(m_swapWatch);
        m_env.log.line(QStringLiteral("First screen drawn"));
    }, Qt::DirectConnection);
}

void Session::cutOffDisk()
{
    m_root->cutOffDisk();
}

void Session::followKeyboard()
{
    // The keyboard panel steps after each frame's layout. A field's focus or place and the
    // keyboard's height change without anything to draw, so they ask for a frame.
    auto *slideScreen = InputfieldSlideScreen::Instance();
    if (!m_window || !slideScreen)
        return;
    QObject::connect(m_window, &QQuickWindow::afterAnimating, m_window, [slideScreen] { slideScreen->frame(); });
    slideScreen->setFrameRequest([window = QPointer<QQuickWindow>(m_window)] {
        if (window)
            window->requestUpdate();
    });
    if (QInputMethod *input = QGuiApplication::inputMethod()) {
        QObject::connect(input, &QInputMethod::keyboardRectangleChanged, m_window, &QQuickWindow::requestUpdate);
        QObject::connect(input, &QInputMethod::visibleChanged, m_window, &QQuickWindow::requestUpdate);
    }
}

} // namespace app
