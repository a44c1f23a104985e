#pragma once

// The figures the console's report must show for the simulated day, worked out from the plan
// alone (what each transfer went through, when, and by whom), in the report's own JSON form, so
// a test can hold the two side by side. The service's ids come from the play.

#include "DayPlan.h"

#include <nlohmann/json.hpp>

namespace simulator {

struct PlayedIds {
    std::string dia;                  // yyyy-MM-dd
    std::vector<int> camilleros;      // the service's idUsuario of each planned bearer
    std::vector<int> traslados;       // the service's idTraslado of each planned transfer
};

nlohmann::ordered_json figuresOf(const DayPlan &plan, const PlayedIds &ids);

} // namespace simulator
