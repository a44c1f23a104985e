#pragma once

// Every route the service answers is registered here, never on the HTTP server itself, so that
// each one that takes a body meets the request limits before anything reads that body, and so
// that the routes can be listed (the hostile-request tests walk them all). The methods carry
// cpp-httplib's names, so route files read as they would against its server.

#include <httplib.h>

#include <string>
#include <vector>

namespace service {

struct Route {
    std::string method;
    std::string pattern; // a regular expression over the path
};

class Routes {
public:
    using Handler = httplib::Server::Handler;

    explicit Routes(httplib::Server &server) : m_server(server) {}
    Routes(const Routes &) = delete;
    Routes &operator=(const Routes &) = delete;

    Routes &Get(const std::string &pattern, Handler handler);
    Routes &Post(const std::string &pattern, Handler handler);
    Routes &Put(const std::string &pattern, Handler handler);
    Routes &Delete(const std::string &pattern, Handler handler);

    const std::vector<Route> &table() const { return m_table; }

private:
    Routes &add(const std::string &method, const std::string &pattern, Handler handler);

    httplib::Server &m_server;
    std::vector<Route> m_table;
};

} // namespace service
