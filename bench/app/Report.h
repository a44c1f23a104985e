#pragma once

// The figures of a start-up benchmark: medians and spreads, the ratios against the minimal window
// taken round by round, the catalogue's own size, and where the application's time goes.

#include "CatalogueFixture.h"
#include "Measure.h"
#include "ReadBufferCost.h"

#include <vector>

namespace startup {

struct Series {
    QString label;
    std::vector<Sample> samples;
};

struct Findings {
    CatalogueShape shape;
    CacheFiles cache;
    int warmups = 0;
    bool cold = false;        // every run began with an empty cache folder
    int scale = 1;            // the catalogue this many times a large hospital's
    QString platform;         // the Qt platform the programs drew on
    QString loadBefore, loadAfter;
    Series minimal;  // the one-label window
    Series large;    // the application on the large cached catalogue
    Series empty;    // the application on an empty data directory
    Series baseline; // another build of the application on the large catalogue; no samples: none
    std::vector<Milestone> milestones;
    std::vector<LoadCost> readBufferLoads; // the large catalogue, loaded in this process
};

void printReport(const Findings &findings);

} // namespace startup
