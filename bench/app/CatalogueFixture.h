#pragma once

// A large hospital's reference lists as the application caches them, written through the store
// itself, so the application reads them back exactly as it reads its own.

#include "records/DateTime.h"

#include <QString>
#include <optional>

namespace startup {

struct CatalogueShape {
    int sitios = 10'000;
    int usuarios = 2'000;
    int accesorios = 1'000;
    int others = 100; // each of the other reference lists
};

struct CacheFiles {
    qint64 listBytes = 0;     // the list files
    int listFiles = 0;
    qint64 registroBytes = 0; // the device registration
};

// Writes every cached list, the newest record of each stamped `newest`, and a device registration
// that is synchronised with nobody remembered (so start-up takes the light sync panel and ends on
// the login panel). The key goes into dataDir's own key store, where the application finds it.
// Nothing and `why` when a file could not be written.
std::optional<CacheFiles> writeCachedCatalogue(const QString &dataDir, const CatalogueShape &shape,
                                               const records::DateTime &newest, QString *why);

// Sizes of the cache files in dataDir.
CacheFiles cacheFilesIn(const QString &dataDir);

} // namespace startup
