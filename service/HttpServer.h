#pragma once

// cpp-httplib's server with its connections served by our own stream, so that a handler can
// make the service close a connection without answering (a fault the device must survive).

#include <httplib.h>

namespace service {

class HttpServer : public httplib::Server {
public:
    // The connection of the request being handled on this thread closes without writing the answer.
    static void dropCurrentConnection();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }
};

} // namespace service
