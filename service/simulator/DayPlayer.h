#pragma once

// Plays a planned day against a running service: the console's requests with the admin token,
// each bearer's through the phones' routes with the device token of their own login, the
// service's clock set forward to each write's time (PUT /admin/reloj: the service must run
// with --test-clock). Before the day it closes the transfers it finds open, so the day starts
// clean: never point it at a hospital's service.

#include "DayPlan.h"
#include "PlanFigures.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace simulator {

class DayPlayer {
public:
    DayPlayer(const std::string &host, int port, std::string adminToken);

    // Plays the day after tomorrow by the service's clock, or `day` (yyyy-MM-dd) when given;
    // throws std::runtime_error saying which request failed.
    PlayedIds play(const DayPlan &plan, const std::string &day = {});
    int requests() const { return m_requests; }

private:
    nlohmann::json call(const std::string &method, const std::string &path, const nlohmann::json &body, const std::string &token);
    void setClock(Seconds at);
    std::string iso(Seconds at) const;
    void prepare(const DayPlan &plan, PlayedIds &ids);
    void playOne(const DayPlan &plan, const Write &w, PlayedIds &ids);

    httplib::Client m_client;
    std::string m_host;
    int m_port;
    std::string m_admin;
    std::int64_t m_midnight = 0; // ticks
    Seconds m_clock = 0;
    bool m_tokens = true;             // false against --open-contract
    std::vector<std::string> m_token; // each bearer's device token
    std::vector<int> m_site;          // each transfer's current site
    int m_requests = 0;
};

} // namespace simulator
