#pragma once

// One simulated phone of the group load test: the refresh cycle's reads every 2 s, and a write
// every 20 s, a step of its transfer (its state) or a status (busy or free, with the event that
// tells of it), as the application sends them. Writes go in order, each retried until it is
// answered (0.2 s, doubling after 5 s of failures up to 10 s), and the phone keeps what was
// acknowledged, to be checked against the database afterwards.

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace groupload {

using Clock = std::chrono::steady_clock;

struct RouteFigures {
    std::vector<double> ms; // answered requests
    size_t errors = 0;      // no answer, or not 2xx
};

struct PhonePlan {
    std::string host;
    int port = 0;
    std::string address; // the phone's own source address
    std::string token;
    int bearer = 0;
    int transfer = 0;
    int index = 0;
};

struct PhoneRecord {
    std::map<std::string, RouteFigures> routes;
    std::vector<std::string> acknowledgedEvents; // the events' texts
    int lastState = -1;                          // the transfer's last acknowledged state
    int lastActive = -1;                         // the bearer's last acknowledged status
    size_t retried = 0;                          // writes that needed more than one send
    std::map<std::string, size_t> retriesAnsweredBy; // instance (X-Instancia) -> retried writes it took
};

// Runs until `end`; `faultFrom` to `faultTo`: a window in which retries are counted by instance.
void runPhone(const PhonePlan &plan, Clock::time_point end, PhoneRecord &out);

} // namespace groupload
