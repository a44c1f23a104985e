/*
 * Joins the hospital's data, the access checks, the injected faults and the HTTP listener into one
 * service that can be started and stopped repeatedly. start() opens the database on first use,
 * builds a fresh listener, registers the routes and binds the port; stop() discards the listener
 * and keeps the rest. A request meets the pre-routing handler first (body check, then admit()),
 * then its route; handlers wrapped by guard() are also logged and may be delayed, dropped or
 * replaced by a fault. Held answers share delayMutex and stopping with stop(), which wakes them
 * before it halts the listener.
 */
#include "Server.h"

#include "AdminAccess.h"
#include "AdminRoutes.h"
#include "ConsoleRoutes.h"
#include "Contacts.h"
#include "DeviceAccess.h"
#include "Faults.h"
#include "Hospital.h"
#include "HttpServer.h"
#include "LoginThrottle.h"
#include "RequestLimits.h"
#include "RequestLog.h"
#include "RouteSupport.h"
#include "ServiceLog.h"
#include "TestClock.h"
#include "TlsContext.h"

#include <atomic>
#include <condition_variable>

namespace service {

// The handlers hold a raw pointer to this object, so it must outlive http. http is declared after
// the objects those handlers use and is therefore destroyed before them.
struct Server::Impl {
    QString dbPath;
    StampClock::NowFunction now;
    QString certFile;
    QString keyFile;
    std::unique_ptr<Hospital> hospital;
    std::unique_ptr<DeviceAccess> devices;
    std::unique_ptr<TestClock> testClock;
    bool openContract = false;
    RequestLog log;
    Faults faults;
    AdminAccess access;
    Contacts contacts;
    size_t connectionsPerAddress = HttpServer::Limits{}.connectionsPerAddress;
    std::unique_ptr<HttpServer> http;
    std::vector<Route> routes;
    int port = -1;

    // Held answers wait here, so that a stop does not wait for them to run out.
    std::mutex delayMutex;
    std::condition_variable delayWake;
    bool stopping = false;

    Handler guard(Handler inner);
    void holdAnswer(int ms);
    httplib::Server::HandlerResponse admit(const httplib::Request &req, httplib::Response &res);
};

namespace {

// Everything but the bearers' REST contract, the console's page and its login.
bool needsAdminAccess(const std::string &path)
{
    // rfind(..., 0) == 0 is a starts-with test: "/admin/reloj" and "/console/api/x" need access,
    // while "/console/" and "/console/api/login" do not, or nobody could log in.
    return path.rfind("/admin", 0) == 0 || (path.rfind("/console/api/", 0) == 0 && path != "/console/api/login");
}

} // namespace

// Unhandled lets the request go on to its route; Handled ends it with the answer already in res.
// Paths outside needsAdminAccess() pass without any check here.
httplib::Server::HandlerResponse Server::Impl::admit(const httplib::Request &req, httplib::Response &res)
{
    using Result = httplib::Server::HandlerResponse;
    if (!needsAdminAccess(req.path))
        return Result::Unhandled;
    switch (access.check(req)) {
    case AdminAccess::Verdict::Allowed:
        return Result::Unhandled;
    case AdminAccess::Verdict::Unauthenticated:
        res.set_header("WWW-Authenticate", "Bearer");
        replyText(res, 401, "a console session or the admin token is needed");
        return Result::Handled;
    case AdminAccess::Verdict::CrossSite:
        qCWarning(lcService).noquote() << req.method.c_str() << req.path.c_str() << "refused: not from the console's page";
        replyText(res, 403, "refused: not from the console's page");
        return Result::Handled;
    }
    return Result::Handled;
}

// Sleeps on the condition variable rather than the thread, so stop() can cut the wait short. The
// predicate also covers a stop that came before the wait began, and spurious wake-ups.
void Server::Impl::holdAnswer(int ms)
{
    std::unique_lock lock(delayMutex);
    delayWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

// Every request of the contract is logged as it arrived, then meets the injected faults.
Handler Server::Impl::guard(Handler inner)
{
    return [this, inner = std::move(inner)](const httplib::Request &req, httplib::Response &res) {
        // The target still has the query string, which path lacks.
        const std::string &target = req.target.empty() ? req.path : req.target;
        // Logging and the contact note come before the fault is chosen, so a request that is then
        // dropped still leaves its trace.
        log.add(req.method, target, req.body);
        contacts.seen(req, *hospital);
        const Faults::Decision fault = faults.next(req.method, target);
        if (fault.delayMs > 0)
            holdAnswer(fault.delayMs);
        switch (fault.action) {
        case Faults::Action::Drop:
            HttpServer::dropCurrentConnection();
            return;
        case Faults::Action::Status:
            return replyText(res, fault.status, "injected fault");
        case Faults::Action::DropAfter:
            // The handler runs to its end before the connection goes, so its writes stand although
            // the client gets no answer; with Drop the handler never runs.
            inner(req, res);
            HttpServer::dropCurrentConnection();
            return;
        case Faults::Action::Answer:
            return inner(req, res);
        }
    };
}

Server::Server(QString dbPath, std::function<records::DateTime()> now) : d(std::make_unique<Impl>())
{
    d->dbPath = std::move(dbPath);
    d->now = std::move(now);
}

void Server::setAdminToken(const QString &token)
{
    d->access.setToken(token.toStdString());
}

Server::~Server()
{
    stop();
}

int Server::start(const QString &host, int port)
{
    // A second start while running changes nothing: host and port are ignored and the present port
    // is returned.
    if (d->http)
        return d->port;
    try {
        // Opened once and kept across stops. If the constructor throws, hospital stays null and
        // the next start tries again.
        if (!d->hospital) {
            StampClock::NowFunction now = d->now;
            // The hospital's clock keeps a raw pointer to the test clock, which is why
            // setTestClock() does nothing once the hospital exists.
            if (d->testClock)
                now = [clock = d->testClock.get()] { return clock->now(); };
            d->hospital = std::make_unique<Hospital>(d->dbPath, now);
        }
    } catch (const std::exception &e) {
        qCCritical(lcService).noquote() << "cannot use the database:" << e.what();
        return -1;
    }
    std::shared_ptr<TlsContext> tls;
    // No certificate file means plain http: tls stays null.
    if (!d->certFile.isEmpty()) {
        std::string why;
        tls = TlsContext::load(d->certFile.toStdString(), d->keyFile.toStdString(), why);
        if (!tls) {
            qCCritical(lcService).noquote() << "cannot serve https:" << QString::fromStdString(why);
            return -1;
        }
    }
    HttpServer::Limits limits;
    limits.bodyBytes = maxBodyBytes;
    limits.connectionsPerAddress = d->connectionsPerAddress;
    auto http = std::make_unique<HttpServer>(limits, std::move(tls));
    Routes &routes = http->routes();
    Hospital &hospital = *d->hospital;
    const Guard guard = [impl = d.get()](Handler h) { return impl->guard(std::move(h)); };
    // The sessions belong to the hospital, so access can be pointed at them only once it is open.
    d->access.setSessions(&hospital.consoleSessions());
    // Built on the first start and reused by later ones; the open-contract setting is applied anew
    // each time.
    if (!d->devices)
        d->devices = std::make_unique<DeviceAccess>(d->access, hospital.deviceTokens());
    d->devices->setOpenContract(d->openContract);
    addCatalogueRoutes(routes, hospital, guard, *d->devices);
    addBearerRoutes(routes, hospital, guard, *d->devices);
    addWriteRoutes(routes, hospital, guard, *d->devices);
    // With the open contract no device token is asked for, so the login routes that give one are
    // left out.
    if (!d->openContract)
        addDeviceRoutes(routes, hospital, guard, hospital.logins());
    addAdminRoutes(routes, hospital, d->log, d->faults);
    if (d->testClock)
        addTestClockRoutes(routes, *d->testClock, d->access);
    const ConsoleState console{hospital, d->access, d->contacts, hospital.logins(), !d->certFile.isEmpty()};
    addConsolePage(routes);
    addConsoleSessionRoutes(routes, console);
    addConsoleDataRoutes(routes, console);
    addConsoleDeskRoutes(routes, console);
    addConsoleReportRoutes(routes, console);
    // Only the head is in at this point: a body that could not be taken in is refused first.
    http->setPreRoutingHandler([impl = d.get()](const httplib::Request &req, httplib::Response &res) {
        if (refuseUnboundedBody(req, res) == httplib::Server::HandlerResponse::Handled)
            return httplib::Server::HandlerResponse::Handled;
        return impl->admit(req, res);
    });
    // Requests nobody answers are logged too: a wrong path is worth seeing in a test.
    http->setErrorHandler([impl = d.get()](const httplib::Request &req, httplib::Response &res) {
        // The empty-body test leaves a 404 that a handler explained in its own words as it is.
        // Paths under "/admin/" are neither logged nor given this text.
        if (res.status == 404 && req.path.rfind("/admin/", 0) != 0 && res.body.empty()) {
            impl->log.add(req.method, req.target.empty() ? req.path : req.target, req.body);
            replyText(res, 404, "no such path");
        }
    });
    http->setExceptionHandler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
        // Stays as the text for anything thrown that is not a std::exception.
        std::string why = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            why = e.what();
        } catch (...) {
        }
        // The reason goes to the log only; the client reads just "internal error".
        qCWarning(lcService).noquote() << req.method.c_str() << req.path.c_str() << "failed:" << why.c_str();
        replyText(res, 500, "internal error");
    });

    const int bound = http->listen(host.toStdString(), port);
    // On this return the new listener is destroyed and d->http stays null, so isRunning() is
    // false, while the opened database waits for another attempt.
    if (bound <= 0) {
        qCCritical(lcService).noquote() << "cannot listen on" << host << port;
        return -1;
    }
    {
        std::lock_guard lock(d->delayMutex);
        // Left set by an earlier stop(), the flag would make every held answer return at once.
        d->stopping = false;
    }
    // A copy, so that routes() still answers after stop() has destroyed the listener.
    d->routes = routes.table();
    d->http = std::move(http);
    d->port = bound;
    return bound;
}

// Does nothing when not running, so the destructor can call it after an explicit stop. The order
// matters: the flag is set under the mutex so that no waiter misses it, the held answers are
// woken, and only then is the listener halted.
void Server::stop()
{
    if (!d->http)
        return;
    {
        std::lock_guard lock(d->delayMutex);
        d->stopping = true;
    }
    d->delayWake.notify_all();
    d->http->halt();
    d->http.reset();
    d->port = -1;
}

void Server::setOpenContract(bool open)
{
    d->openContract = open;
}

void Server::setTestClock(bool settable)
{
    if (d->hospital)
        return; // the hospital keeps the clock it was opened with
    // Passing false before the first start removes a clock set up earlier.
    d->testClock = settable ? std::make_unique<TestClock>(d->now) : nullptr;
}

void Server::setCertificate(QString certFile, QString keyFile)
{
    d->certFile = std::move(certFile);
    d->keyFile = std::move(keyFile);
}

void Server::setConnectionsPerAddress(size_t limit)
{
    d->connectionsPerAddress = limit;
}

// Empty before the first successful start.
const std::vector<Route> &Server::routes() const
{
    return d->routes;
}

// Stays valid after stop(), since only the listener is discarded.
Hospital *Server::hospital()
{
    return d->hospital.get();
}

void Server::serveConnection(int socket)
{
    if (d->http)
        d->http->serveConnection(socket);
}

bool Server::isRunning() const
{
    return d->http != nullptr;
}

int Server::port() const
{
    return d->port;
}

} // namespace service
