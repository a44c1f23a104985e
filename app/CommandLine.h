#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace app {

struct Options {
    QString settingsFile;   // --settings FILE (default: the platform's settings file)
    QString readUrl;        // --read-url
    QString writeUrl;       // --write-url
    QString dataDir;        // --data-dir
    QString script;         // --script FILE
    QStringList scriptValues; // --script-value NAME=VALUE, repeatable: ${NAME} in the scenario
    bool demo = false;      // --demo: embedded reference service
    QStringList demoFixtures; // --demo-fixture FILE, repeatable: admin requests sent to the demo service at start
    int demoLatencyMs = 0;  // --demo-latency MS: the demo service holds each answer this long
    QString demoFault;      // --demo-fault JSON: faults the demo service injects from the start
    QSize window{360, 640}; // --window WxH, logical pixels
    bool watchBlocks = false; // --watch-blocks: a scenario's reports say the loop's longest block
};

bool wantsScript(int argc, char **argv);
// "360x640" as a window size in logical pixels, each side 200 or more.
std::optional<QSize> parseWindowSize(const QString &text);

struct ParsedOptions {
    std::optional<Options> options;
    QString message;
    explicit operator bool() const { return options.has_value(); }
    const Options &operator*() const { return *options; }
    const QString &error() const { return message; }
};
ParsedOptions parseCommandLine(const QStringList &arguments);

} // namespace app
