/*
 * Times repeated loads of one data directory and measures the heap each load leaves allocated. The
 * log, key store and storage are built once, ahead of the first heap reading, so their own
 * construction stays out of the figures.
 */
#include "ReadBufferCost.h"

#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "store/Containers.h"
#include "store/Storage.h"

#include <QElapsedTimer>
#include <malloc.h>

namespace startup {
namespace {

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

std::vector<LoadCost> measureReadBufferLoads(const QString &dataDir, int runs)
{
    platform::CaptureLog log;
    platform::FileKeyStore keys(dataDir, &log);
    store::Storage storage(dataDir, keys, log);
    std::vector<LoadCost> costs;
    for (int i = 0; i < runs; ++i) {
        const size_t before = heapInUse();
        store::READ_BUFFER buffer(&storage);
        QElapsedTimer timer;
        timer.start();
        buffer.Load();
        LoadCost cost;
        cost.ms = double(timer.nsecsElapsed()) / 1e6;
        // Read while the buffer is still alive, so the difference covers what it holds; the timer
        // was read first, keeping this heap query out of the time.
        cost.heldMiB = double(heapInUse() - before) / (1024.0 * 1024.0);
        costs.push_back(cost);
    }
    return costs;
}

} // namespace startup
