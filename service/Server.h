#pragma once

// The reference hospital service: the REST contract of the stretcher-bearer application plus
// the dispatcher's console ("/console/") and the "/admin/" interface behind its login, over a SQLite file that is created and seeded with a demo
// hospital when it is new. The listener runs on its own threads, so the app can embed it:
//
//     service::Server server(dbPath);
//     int port = server.start("127.0.0.1", 0);   // 0: any free port
//     ...
//     server.stop();

#include "records/DateTime.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace service {

class Hospital;
struct Route;

class Server {
public:
    // `now` is the service's local time (tests pin it); by default the system clock.
    explicit Server(QString dbPath, std::function<records::DateTime()> now = {});
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // The "/admin/" interface also answers requests carrying "Authorization: Bearer TOKEN" (tests
    // and tools); without a token only a console session opens it. Set before start().
    void setAdminToken(const QString &token);

    // The phones' routes as the bare REST contract has them: no device token asked, every request
    // speaks for any bearer, and no "/Dispositivos/Sesion". For peers that speak only that
    // contract. Set before start(); by default devices log in for a token.
    void setOpenContract(bool open);

    // The service's clock can be set through PUT /admin/reloj with the admin token (a console
    // session cannot), for simulated days in tests and tools; it only moves forward. Set before
    // the first start; off by default, and then the route does not exist.
    void setTestClock(bool settable);

    // Serve https with this certificate (PEM, its chain after it) and key from the next start on.
    void setCertificate(QString certFile, QString keyFile);

    // Connections one address may hold open at once from the next start on (0: no limit); more
    // are closed as they are accepted. Phones behind one NAT share their address.
    void setConnectionsPerAddress(size_t limit);

    // Opens the database and starts answering; returns the bound port, or -1 when the database
    // cannot be opened, the certificate cannot be used, or the address cannot be bound, also
    // because another process listens on it (the reason is logged). A stopped server
    // may be started again (same database, request log and faults).
    int start(const QString &host = QStringLiteral("127.0.0.1"), int port = 0);
    void stop();
    // Serves one connection already open (one end of a socket pair, as the fuzz target gives
    // it) on the calling thread until it closes, as a started server serves each of its own.
    void serveConnection(int socket);
    bool isRunning() const;
    int port() const;
    // Every route the started service answers, as it registered them.
    const std::vector<Route> &routes() const;
    // The data behind the routes, from the first start on (null before): for tests and tools.
    Hospital *hospital();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace service
