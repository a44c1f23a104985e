#pragma once

#include <QtGlobal>
#include <optional>
#include <unordered_set>
#include <vector>

namespace board {

// Which transfers the device had not seen before: the board alerts the bearer to each new
// assignment. The first download after a login only shows what is already assigned; a transfer
// that changes keeps its id and is not new.
class NewTransfers {
public:
    // The transfers held after a download; the ids among them not seen before, in their order.
    std::vector<qint32> look(const std::vector<qint32> &held)
    {
        std::vector<qint32> fresh;
        const bool first = !m_seen;
        if (first)
            m_seen.emplace();
        for (qint32 id : held)
            if (m_seen->insert(id).second && !first)
                fresh.push_back(id);
        return fresh;
    }
    // A login or logout: the next download is the first again.
    void forget() { m_seen.reset(); }

private:
    std::optional<std::unordered_set<qint32>> m_seen;
};

} // namespace board
