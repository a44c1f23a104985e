/*
 * Loads the demo module and makes service objects through its exported factory, a new one for each
 * loadDemoModule() call and a shared one in demoClient().
 */
#include "DemoService.h"

#include <QCoreApplication>
#include <QLibrary>

namespace app {

std::unique_ptr<DemoModule> loadDemoModule(QString *why)
{
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/camillero_demo"));
    auto factory = reinterpret_cast<CamilleroDemoFactory *>(library.resolve(CamilleroDemoFactoryName));
    if (!factory) {
        *why = library.errorString();
        return nullptr;
    }
    return std::unique_ptr<DemoModule>(factory());
}

DemoModule *demoClient(QString *why)
{
    // Declared first because the client's initialiser writes to it. That runs once, so a failed
    // load is not tried again.
    static QString failure;
    static const std::unique_ptr<DemoModule> client = loadDemoModule(&failure);
    if (!client)
        *why = failure;
    return client.get();
}

} // namespace app
