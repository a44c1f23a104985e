#pragma once

#include <memory>

namespace server {

// Answers from the HTTP client and timers may arrive after their controller is gone (a test
// builds a fresh composition root; the app closes mid-request). Callbacks hold a watch and
// return quietly once the owner has been destroyed.
class LifeToken {
public:
    using Watch = std::weak_ptr<const bool>;
    Watch watch() const { return m_alive; }
    static bool alive(const Watch &watch) { return !watch.expired(); }

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace server
