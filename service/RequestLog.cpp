#include "RequestLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace service {

namespace {

bool sameKey(std::string key, const char *name)
{
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key == name;
}

} // namespace

std::string RequestLog::masked(const std::string &body)
{
    auto object = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!object.is_object())
        return body;
    bool changed = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string &key = it.key();
        auto &value = it.value();
        if (!value.is_string())
            continue;
        if (sameKey(key, "password")) {
            value = "********";
            changed = true;
        } else if (sameKey(key, "pushnotificationid") && value.get<std::string>().size() > 6) {
            value = value.get<std::string>().substr(0, 6) + "...";
            changed = true;
        }
    }
    return changed ? object.dump() : body;
}

void RequestLog::add(const std::string &method, const std::string &target, const std::string &body)
{
    LoggedRequest entry{method, target, masked(body)};
    std::lock_guard guard(m_mutex);
    m_entries.push_back(std::move(entry));
    if (m_entries.size() > Capacity)
        m_entries.pop_front();
}

std::vector<LoggedRequest> RequestLog::entries() const
{
    std::lock_guard guard(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void RequestLog::clear()
{
    std::lock_guard guard(m_mutex);
    m_entries.clear();
}

} // namespace service
