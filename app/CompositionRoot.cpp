#include "CompositionRoot.h"

#include "data/GenericDataManagement.h"
#include "platform/Services.h"
#include "push/PushNotificationManagement.h"
#include "server/DataManagement.h"
#include "server/DeviceSession.h"
#include "server/SessionManagement.h"
#include "server/UbicacionManagement.h"
#include "server/UtilsManagement.h"
#include "store/Containers.h"
#include "store/Storage.h"
#include "ui/board/MenuManagement.h"
#include "ui/common/InputfieldSlideScreen.h"
#include "ui/common/ConnectionStrip.h"
#include "ui/common/UnreadChangesNotice.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/PressGuard.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/login/LoadingPanelElement.h"
#include "ui/login/LoginManagement.h"
#include "ui/scanner/ScanManagement.h"
#include "ui/steps/PasosManagement.h"

namespace app {

CompositionRoot::CompositionRoot(platform::Services &services, const Settings &settings, kit::Registry &registry)
{
    m_pressGuard = std::make_unique<kit::PressGuard>(services.scheduler);
    m_storage = std::make_unique<store::Storage>(settings.dataDir, services.keys, services.log);
    m_storage->setWorker(services.worker);
    // Before anything loads: files sealed under a key this run no longer has are kept aside.
    std::vector<store::SealedFile> sealed = store::sealedFiles();
    for (store::SealedFile &file : server::SERIALIZATION::sealedFiles())
        sealed.push_back(std::move(file));
    std::map<QString, QByteArray> setAside;
    m_storage->setAsideIfKeyChanged(sealed, &setAside);
    m_dataManagement = std::make_unique<server::DataManagement>(services, settings.readUrl);
    m_sessionManagement = std::make_unique<server::SessionManagement>(services, *m_storage, settings.writeUrl);
    // The bearer hears of the writes of theirs that the lost key took with it.
    m_sessionManagement->noteSetAsideWhole(setAside[server::SERIALIZATION::fileName],
                                           setAside[server::SERIALIZATION::refusedFileName]);
    m_deviceSession = std::make_unique<server::DeviceSession>(services, *m_storage, m_sessionManagement->state(),
                                                              settings.readUrl);
    m_utilsManagement = std::make_unique<server::UtilsManagement>(services, *m_storage);
    m_ubicacionManagement = std::make_unique<server::UbicacionManagement>();
    m_genericDataManagement = std::make_unique<data::GenericDataManagement>(services, *m_storage);
    m_loadingPanel = std::make_unique<LoadingPanelElement>(registry, *m_genericDataManagement);
    m_dialogManagement = std::make_unique<DialogManagement>(services, registry);
    m_loginManagement = std::make_unique<LoginManagement>(services, registry, *m_storage);
    m_menuManagement = std::make_unique<MenuManagement>(services, registry, *m_storage);
    m_pasosManagement = std::make_unique<PasosManagement>(services, registry, m_storage.get());
    m_scanManagement = std::make_unique<ScanManagement>(services, registry);
    m_pushNotificationManagement = std::make_unique<PushNotificationManagement>(services);
    m_inputfieldSlideScreen = std::make_unique<InputfieldSlideScreen>(registry, services.window);

    // A queued write that is accepted, or gets no answer at all, tells whether the service is there.
    QObject::connect(&m_sessionManagement->state(), &server::ExecutionQueueState::sendEnded,
                     &m_utilsManagement->connectivity(), &server::Connectivity::noteWrite);
    m_connectionStrip = std::make_unique<ConnectionStrip>(registry, m_sessionManagement->state(),
                                                          m_utilsManagement->connectivity(), services.clock);
    m_unreadChangesNotice = std::make_unique<UnreadChangesNotice>(
        m_sessionManagement->state(), *m_menuManagement->root()->get<kit::Panel>(u"pnlMenu"), [queue = m_sessionManagement.get()] { queue->acknowledgeUnread(); });
}

CompositionRoot::~CompositionRoot()
{
    // Reverse order of creation: the screens go before the services they call.
    m_unreadChangesNotice.reset();
    m_connectionStrip.reset();
    m_inputfieldSlideScreen.reset();
    m_pushNotificationManagement.reset();
    m_scanManagement.reset();
    m_pasosManagement.reset();
    m_menuManagement.reset();
    m_loginManagement.reset();
    m_dialogManagement.reset();
    m_loadingPanel.reset();
    m_genericDataManagement.reset();
    m_ubicacionManagement.reset();
    m_utilsManagement.reset();
    m_deviceSession.reset();
    m_sessionManagement.reset();
    m_dataManagement.reset();
    m_storage.reset();
    m_pressGuard.reset();
}

void CompositionRoot::cutOffDisk()
{
    m_storage->cutOff();
}

void CompositionRoot::start()
{
    // The start-up probe goes out first, so the server answers while the cache files load. Its
    // answer is handled on this thread after start() returns, so the catalogue chain it begins
    // still finds the read buffer loaded.
    m_loginManagement->start();
    m_genericDataManagement->start();
    m_pushNotificationManagement->start();
}

void CompositionRoot::startBehindTheScreen()
{
    m_sessionManagement->StartExecutionQueue();
}

} // namespace app
