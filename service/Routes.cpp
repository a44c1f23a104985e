#include "Routes.h"

#include "RequestLimits.h"

namespace service {

Routes &Routes::Get(const std::string &pattern, Handler handler)
{
    return add("GET", pattern, std::move(handler));
}

Routes &Routes::Post(const std::string &pattern, Handler handler)
{
    return add("POST", pattern, std::move(handler));
}

Routes &Routes::Put(const std::string &pattern, Handler handler)
{
    return add("PUT", pattern, std::move(handler));
}

Routes &Routes::Delete(const std::string &pattern, Handler handler)
{
    return add("DELETE", pattern, std::move(handler));
}

// httplib has read the whole body when it calls a handler, and nothing has looked at it yet.
// It reads no body of a GET today; checked all the same, that costs nothing.
Routes &Routes::add(const std::string &method, const std::string &pattern, Handler handler)
{
    m_table.push_back({method, pattern});
    Handler checked = [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        if (!refuseDeepBody(req, res))
            handler(req, res);
    };
    if (method == "GET")
        m_server.Get(pattern, std::move(checked));
    else if (method == "POST")
        m_server.Post(pattern, std::move(checked));
    else if (method == "PUT")
        m_server.Put(pattern, std::move(checked));
    else
        m_server.Delete(pattern, std::move(checked));
    return *this;
}

} // namespace service
