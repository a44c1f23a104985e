// camillero: the stretcher-bearer application in a phone-shaped window, its demo on the embedded
// hospital service, and the scenario runner.
#include "AppHost.h"
#include "CommandLine.h"
#include "scenario/ScenarioPlay.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // A thread's heap grows in steps of 8 MiB rather than 128 KiB. Each step is an mprotect that
    // holds off the page faults of every other thread, and at start-up the screens compile on one
    // thread while another reads the catalogue: some 2000 steps, now about 160.
    mallopt(M_TOP_PAD, 8 << 20);
#endif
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
    if (!(*options).script.isEmpty())
        return scenario::play(*options);
    app::AppHost host(*options, app::desktopParts());
    return host.run();
}
