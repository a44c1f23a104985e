#include "Routes.h"

#include "RequestLimits.h"

namespace service {

// httplib has read the whole body when it calls a handler, and nothing has looked at it yet.
Routes::Handler Routes::bodyChecked(Handler handler) const
{
    return [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (!refuseDeepBody(req, res))
            handler(req, res);
    };
}

// httplib reads no body of a GET today; checked all the same, it costs nothing.
Routes &Routes::Get(const std::string &pattern, Handler handler)
{
    m_table.push_back({"GET", pattern});
    m_server.Get(pattern, bodyChecked(std::move(handler)));
    return *this;
}

Routes &Routes::Post(const std::string &pattern, Handler handler)
{
    m_table.push_back({"POST", pattern});
    m_server.Post(pattern, bodyChecked(std::move(handler)));
    return *this;
}

Routes &Routes::Put(const std::string &pattern, Handler handler)
{
    m_table.push_back({"PUT", pattern});
    m_server.Put(pattern, bodyChecked(std::move(handler)));
    return *this;
}

Routes &Routes::Delete(const std::string &pattern, Handler handler)
{
    m_table.push_back({"DELETE", pattern});
    m_server.Delete(pattern, bodyChecked(std::move(handler)));
    return *this;
}

} // namespace service
