#pragma once

#include "platform/Scheduler.h"
#include "platform/Services.h"

#include <QDateTime>
#include <QHash>

namespace kit {
class Label;
}
namespace store {
class Storage;
}

// How long the transfer in progress has been under way, counted from the first time this device
// walked it (the start that queued "COMENZADO" opens the step screen at once). The starts are kept
// in a small file of the private data folder, so a restart keeps counting from the same moment.
class TransferClock {
public:
    TransferClock(platform::Services &services, store::Storage *storage, kit::Label &label);
    ~TransferClock();

    // Shows the transfer's time and keeps it up to date every second.
    void start(qint32 idTraslado);
    void stop();
    // The transfer ended: its start is no longer kept.
    void forget(qint32 idTraslado);

    static QString text(qint64 seconds);

private:
    void tick();
    void load();
    void save();

    platform::Services &m_services;
    store::Storage *m_storage;
    kit::Label &m_label;
    QHash<qint32, QDateTime> m_starts;
    qint32 m_current = 0;
    bool m_loaded = false;
    platform::TimerHandle m_timer;
};
