/*
 * Reads and parses the scenario, then joins device, application host and runner and returns the
 * run's result as exit code.
 */
#include "ScenarioPlay.h"

#include "ScenarioDevice.h"
#include "ScenarioRunner.h"

#include "AppHost.h"
#include "Environment.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace scenario {

int play(const app::Options &options)
{
    QFile file(options.script);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s:0: cannot read the scenario file\n", qPrintable(options.script));
        return 1;
    }
    ScenarioError error;
    ScenarioValues values;
    // Splits at the first equals sign only: "a=b=c" gives a the value "b=c", and a bare "a" gets
    // an empty one.
    for (const QString &value : options.scriptValues)
        values.insert(value.section(u'=', 0, 0), value.section(u'=', 1));
    const auto script = parseScenario(options.script, QString::fromUtf8(file.readAll()), values, &error);
    if (!script) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(options.script), error.line, qPrintable(error.message));
        return 1;
    }
    ScenarioDevice device;
    app::AppHost host(options, device.parts());
    for (const QString &text : logChecks(*script))
        host.environment().log.watch(text);
    // Declared after the host so it is destroyed first: its destructor still uses the host's log.
    ScenarioRunner runner(host, device, *script);
    if (options.watchBlocks)
        runner.watchBlocks();
    // The steps run from the event loop, so the runner's exit code reaches the exec() below.
    runner.start();
    return QGuiApplication::exec();
}

} // namespace scenario
