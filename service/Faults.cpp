/*
 * Keeps the fault plan behind one mutex and spends its counters, request by request, to decide
 * between a delay, a drop, a status and a plain answer.
 */
#include "Faults.h"

namespace service {

Faults::Decision Faults::next(const std::string &method, const std::string &path)
{
    std::lock_guard guard(m_mutex);
    Decision d;
    if (m_plan.delayMs > 0 && m_plan.delayCount != 0) {
        d.delayMs = m_plan.delayMs;
        if (m_plan.delayCount > 0 && --m_plan.delayCount == 0)
            m_plan.delayMs = 0;
    }
    // The delay is already decided above, so a request exempted here is still held. An empty
    // prefix matches every path.
    if ((m_plan.writesOnly && method == "GET") || !path.starts_with(m_plan.pathPrefix))
        return d;
    // With dropCount 2, status 500 and statusCount 3, matching requests get two drops, then three
    // 500s.
    if (m_plan.dropCount > 0) {
        --m_plan.dropCount;
        d.action = Action::Drop;
    } else if (m_plan.statusCount != 0 && m_plan.status > 0) {
        if (m_plan.statusCount > 0)
            --m_plan.statusCount;
        d.action = Action::Status;
        d.status = m_plan.status;
    } else if (m_plan.dropAfterCount > 0) {
        --m_plan.dropAfterCount;
        d.action = Action::DropAfter;
    }
    return d;
}

void Faults::set(const FaultPlan &plan)
{
    std::lock_guard guard(m_mutex);
    m_plan = plan;
}

FaultPlan Faults::plan() const
{
    std::lock_guard guard(m_mutex);
    return m_plan;
}

} // namespace service
