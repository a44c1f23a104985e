#include "Session.h"

#include "CompositionRoot.h"
#include "Environment.h"

#include "platform/AppCloser.h"
#include "platform/FakePushClient.h"
#include "platform/KeyStore.h"
#include "platform/PushClient.h"
#include "platform/QtHttpClient.h"
#include "platform/QtScheduler.h"
#include "platform/Services.h"
#include "platform/WindowFacts.h"
#include "platform/Worker.h"
#include "ui/kit/Element.h"
#include "ui/kit/Registry.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace app {

Session::Session(Environment &env, const Settings &settings, QSize window)
    : m_env(env)
    , m_scheduler(std::make_unique<platform::QtScheduler>())
    , m_http(std::make_unique<platform::QtHttpClient>())
    , m_keys(std::make_unique<platform::FileKeyStore>(settings.dataDir))
    , m_worker(std::make_unique<platform::ThreadWorker>())
    , m_registry(std::make_unique<kit::Registry>())
{
    m_services.reset(new platform::Services{env.clock, *m_scheduler, env.log, *m_http, env.network, *m_keys,
                                            *env.closer, env.push.get(), env.window.get()});
    m_services->worker = m_worker.get();
    m_root = std::make_unique<CompositionRoot>(*m_services, settings, *m_registry);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->setInitialProperties({{QStringLiteral("ui"), QVariant::fromValue<QObject *>(m_registry.get())},
                                    {QStringLiteral("width"), window.width()},
                                    {QStringLiteral("height"), window.height()}});
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/MainScreen.qml")));
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        env.log.line(QStringLiteral("The main screen could not be loaded"));
    if (auto *facts = dynamic_cast<platform::DesktopWindowFacts *>(env.window.get()))
        facts->setWindow(m_window);
    m_root->start();
    // A scenario plays a phone whose push service answers: registration succeeds and a token comes.
    if (auto *push = dynamic_cast<platform::FakePushClient *>(env.push.get())) {
        push->completeCheck(platform::PushStatus::Available);
        push->completeTokenRequest(QStringLiteral("scenario-device-token-0123456789abcdef"));
    }
}

Session::~Session()
{
    // The screen goes first: nothing drawn may outlive the elements it binds to.
    m_engine.reset();
    m_root.reset();
}

std::optional<QString> Session::scan(const QString &text)
{
    Q_UNUSED(text)
    return QStringLiteral("the code scanner screen is not built yet");
}

} // namespace app
