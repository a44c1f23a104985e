// The module camillero_demo: the reference hospital service and cpp-httplib's client, which bring
// OpenSSL and SQLite with them; only --demo and the scenario runner's service checks load it.
#include "DemoModule.h"

#include "service/Server.h"

#include <httplib.h>

#include <memory>

namespace {

// Keeps one embedded server between start() and stop(), while the HTTP calls hold no state: get,
// post and put differ just in the callable they hand to send(), which builds a new client for the
// request. The host and port come from the caller, so the requests are not tied to the embedded
// server.
class Module final : public app::DemoModule {
public:
    ~Module() override { stop(); }

    int start(const QString &dbPath, const QString &adminToken) override
    {
        // The new server is constructed before the assignment destroys one left from an earlier
        // start().
        m_server = std::make_unique<service::Server>(dbPath);
        // The token is set before the server starts, so it is in place when the first request
        // arrives.
        m_server->setAdminToken(adminToken);
        // Port 0 lets the system pick a free port, so callers must use the returned number.
        return m_server->start(QStringLiteral("127.0.0.1"), 0);
    }

    void stop() override
    {
        // Does nothing before the first start(). The pointer is kept afterwards, so the destructor
        // calls the server's stop() again even after an explicit one.
        if (m_server)
            m_server->stop();
    }

    std::optional<QByteArray> get(const QString &host, int port, const QString &path, const QString &adminToken,
                                  QString *why) override
    {
        return send(host, port, adminToken, why, [&](httplib::Client &client) { return client.Get(path.toStdString()); });
    }

    std::optional<QByteArray> post(const QString &host, int port, const QString &path, const QByteArray &json,
                                   const QString &adminToken, QString *why) override
    {
        return send(host, port, adminToken, why, [&](httplib::Client &client) {
            return client.Post(path.toStdString(), json.toStdString(), "application/json");
        });
    }

    std::optional<QByteArray> put(const QString &host, int port, const QString &path, const QByteArray &json,
                                  const QString &adminToken, QString *why) override
    {
        return send(host, port, adminToken, why, [&](httplib::Client &client) {
            return client.Put(path.toStdString(), json.toStdString(), "application/json");
        });
    }

private:
    // Runs `request` before returning, which is why the callers' lambdas may capture their
    // arguments by reference.
    template <class Request>
    static std::optional<QByteArray> send(const QString &host, int port, const QString &adminToken, QString *why,
                                          Request request)
    {
        httplib::Client client(host.toStdString(), port);
        client.set_bearer_token_auth(adminToken.toStdString());
        // Both limits are in seconds; the call blocks its thread while it waits.
        client.set_connection_timeout(2);
        client.set_read_timeout(5);
        const auto result = request(client);
        // An empty result means no HTTP answer came, and the reason is the client's error text; a
        // 404 gives "status 404: " and the body. `why` is written without a check, so it must not
        // be null.
        if (!result || result->status < 200 || result->status >= 300) {
            *why = result ? QStringLiteral("status %1: %2").arg(result->status).arg(QString::fromStdString(result->body))
                          : QString::fromStdString(httplib::to_string(result.error()));
            return std::nullopt;
        }
        return QByteArray::fromStdString(result->body);
    }

    std::unique_ptr<service::Server> m_server;
};

} // namespace

// C linkage keeps the symbol unmangled, so it matches CamilleroDemoFactoryName; rename both
// together. The caller owns the object.
extern "C" Q_DECL_EXPORT app::DemoModule *camillero_demo_module()
{
    return new Module;
}
