// camillero: the stretcher-bearer application in a phone-shaped window, its demo on the embedded
// hospital service, and the scenario runner.
#include "AppHost.h"
#include "CommandLine.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <cstdio>

int main(int argc, char **argv)
{
    // A scenario runs without a screen when there is none.
    if (app::wantsScript(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Camilleros"));
    QGuiApplication::setApplicationName(QStringLiteral("camillero"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    const auto options = app::parseCommandLine(application.arguments());
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error()));
        return 2;
    }
    app::AppHost host(*options);
    return host.run();
}
