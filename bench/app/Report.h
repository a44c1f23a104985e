#pragma once

// The figures of a start-up benchmark: medians and minima, the ratios against the minimal window,
// the catalogue's own size, and where the application's time goes.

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
    Series minimal;  // the one-label window
    Series large;    // the application on the large cached catalogue
    Series empty;    // the application on an empty data directory
    std::vector<Milestone> milestones;
    std::vector<LoadCost> readBufferLoads; // the large catalogue, loaded in this process
};

void printReport(const Findings &findings);

} // namespace startup
