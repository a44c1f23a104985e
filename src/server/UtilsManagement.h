#pragma once

#include "Connectivity.h"
#include "LifeToken.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "records/Records.h"

#include <QString>
#include <functional>

namespace store {
class Storage;
}

namespace server {

// Connectivity probes over the read routine, the device identifier, and the age helpers.
class UtilsManagement : public platform::Registered<UtilsManagement> {
public:
    using Action = std::function<void()>;

    UtilsManagement(platform::Services &services, store::Storage &storage);
    ~UtilsManagement();

    // Start-up probe: one of the two actions runs, the second at once when there is no network.
    void isInternetAvailable(Action actionAvailable, Action actionUnavailable);
    // Quiet probe of the refresh loop: only a reachable server calls anything.
    void isInternetAvailableInternal(Action actionAvailable, Action actionUnavailable = {});

    // Online as far as the device knows: its reachability and the last probe's answer (and the
    // queue's sends, which the composition root hands to it).
    Connectivity &connectivity() { return m_connectivity; }

    // QSysInfo::machineUniqueId(); where the platform gives none, a random id kept in the data dir.
    QString getTerminal();

    // "Now" is the registered instance's clock, or the system clock when there is none.
    static QString getElapsedYears(const records::OptDateTime &fechaNacimiento);
    static bool isBirthDay(const records::OptDateTime &fechaNacimento);
    static qint32 getElapsedDays(const records::DateTime &fechaIngreso);

private:
    // Actions stored by the last call of each probe: an answer calls whatever is stored when it
    // arrives, so two overlapping probes both end in the second caller's actions.
    Action _actionAvailable;
    Action _actionUnavailable;
    Action _actionAvailableInternal;
    Action _actionUnavailableInternal; // kept, never called

    static records::DateTime now();
    void callStored(const Action &stored);
    void reachabilityChanged();

    platform::Services &m_services;
    store::Storage &m_storage;
    QString m_terminal;
    Connectivity m_connectivity;
    LifeToken m_life;
};

} // namespace server
