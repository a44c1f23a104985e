#pragma once

// Builds the long-lived controllers of one run of the application, in their start order, each
// registering itself as its class's instance; destroying the root leaves nothing behind.

#include "Settings.h"

#include <memory>

namespace platform {
struct Services;
}
namespace store {
class Storage;
}
namespace kit {
class Registry;
class PressGuard;
class Element;
class Panel;
}
namespace server {
class DataManagement;
class SessionManagement;
class DeviceSession;
class UtilsManagement;
class UbicacionManagement;
}
namespace data {
class GenericDataManagement;
}
class LoadingPanelElement;
class DialogManagement;
class LoginManagement;
class MenuManagement;
class PasosManagement;
class ScanManagement;
class PushNotificationManagement;
class InputfieldSlideScreen;
class ConnectionStrip;
class UnreadChangesNotice;

namespace app {

class CompositionRoot {
public:
    CompositionRoot(platform::Services &services, const Settings &settings, kit::Registry &registry);
    ~CompositionRoot();

    // When the screen starts: the start-up sequence probes, the read buffer loads its cache files,
    // the push controller checks its dependencies.
    void start();
    // Once the first frame is drawn: the execution queue reloads and starts its pump. Before, the
    // queue file's rewrite (four waits for the disk) held up the screens' compilation, whose
    // loader asks this thread to start each module it imports.
    void startBehindTheScreen();
    // Before the root goes as after a kill: nothing its destructors save reaches the disk.
    void cutOffDisk();

private:
    std::unique_ptr<kit::PressGuard> m_pressGuard;
    std::unique_ptr<store::Storage> m_storage;
    std::unique_ptr<server::DataManagement> m_dataManagement;
    std::unique_ptr<server::SessionManagement> m_sessionManagement;
    std::unique_ptr<server::DeviceSession> m_deviceSession;
    std::unique_ptr<server::UtilsManagement> m_utilsManagement;
    std::unique_ptr<server::UbicacionManagement> m_ubicacionManagement;
    std::unique_ptr<data::GenericDataManagement> m_genericDataManagement;
    std::unique_ptr<LoadingPanelElement> m_loadingPanel;
    std::unique_ptr<DialogManagement> m_dialogManagement;
    std::unique_ptr<LoginManagement> m_loginManagement;
    std::unique_ptr<MenuManagement> m_menuManagement;
    std::unique_ptr<PasosManagement> m_pasosManagement;
    std::unique_ptr<ScanManagement> m_scanManagement;
    std::unique_ptr<PushNotificationManagement> m_pushNotificationManagement;
    std::unique_ptr<InputfieldSlideScreen> m_inputfieldSlideScreen;
    std::unique_ptr<ConnectionStrip> m_connectionStrip;
    std::unique_ptr<UnreadChangesNotice> m_unreadChangesNotice;
};

} // namespace app
