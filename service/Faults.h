#pragma once

// Faults injected on purpose into the answers of the REST contract, so tests and demos can
// show how the device copes with a failing or flaky service.

#include <mutex>
#include <string>

namespace service {

struct FaultPlan {
    int status = 0;         // answer this status ...
    int statusCount = 0;    // ... to this many requests (-1: until changed)
    int delayMs = 0;        // hold each answer this long ...
    int delayCount = -1;    // ... for this many requests (-1: until changed)
    int dropCount = 0;      // close this many connections without reading on (nothing stored)
    int dropAfterCount = 0; // handle this many requests, then close without the answer (a lost answer)
    // The status and drop faults meet only the requests that match both (the delay meets all):
    bool writesOnly = false; // every method but GET
    std::string pathPrefix;  // a path (with its query) beginning with this
};

class Faults {
public:
    enum class Action { Answer, Status, Drop, DropAfter };
    struct Decision {
        Action action = Action::Answer;
        int status = 0;
        int delayMs = 0;
    };

    // What to do with the next request; uses up one of the counts that applies.
    Decision next(const std::string &method = "GET", const std::string &path = {});
    void set(const FaultPlan &plan);
    FaultPlan plan() const;
    void clear() { set({}); }

private:
    mutable std::mutex m_mutex;
    FaultPlan m_plan;
};

} // namespace service
