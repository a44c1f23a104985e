#pragma once

// The application's first step on start, repeated in this process: loading every cache file of a
// data directory into a read buffer. Its time, and the heap the loaded lists hold (the catalogue's
// own size in memory, without the transient file bytes).

#include <QString>
#include <vector>

namespace startup {

struct LoadCost {
    double ms = 0;
    double heldMiB = 0;
};

std::vector<LoadCost> measureReadBufferLoads(const QString &dataDir, int runs);

} // namespace startup
