#pragma once

// What the module camillero_demo offers the application: the reference hospital service embedded
// in the process, and a blocking HTTP GET for the scenario runner's look at what it received.
// Both sides are built by this project with the same compiler and Qt, so Qt types may cross.

#include <QByteArray>
#include <QString>
#include <optional>

namespace app {

class DemoModule {
public:
    virtual ~DemoModule() = default;
    // A fresh demo hospital in dbPath, on a free loopback port; the port, or -1 (logged why).
    // Its admin interface opens to `adminToken` as well as to console sessions.
    virtual int start(const QString &dbPath, const QString &adminToken) = 0;
    virtual void stop() = 0;
    // GET path on host:port with the admin token, waiting for the answer; the body of a 2xx, or
    // nothing and why.
    virtual std::optional<QByteArray> get(const QString &host, int port, const QString &path, const QString &adminToken,
                                          QString *why) = 0;
    // The same for a POST of a JSON body.
    virtual std::optional<QByteArray> post(const QString &host, int port, const QString &path, const QByteArray &json,
                                           const QString &adminToken, QString *why) = 0;
    // And for a PUT.
    virtual std::optional<QByteArray> put(const QString &host, int port, const QString &path, const QByteArray &json,
                                          const QString &adminToken, QString *why) = 0;
};

} // namespace app

// The module's one entry point, found by name; each call makes a new service object.
extern "C" using CamilleroDemoFactory = app::DemoModule *();
inline constexpr const char *CamilleroDemoFactoryName = "camillero_demo_module";
