/*
 * Turns the program's arguments into checked Options, or into a message for the user.
 * parseCommandLine() declares the options, lets Qt parse them, then checks the values Qt treats as
 * plain text, handing the window size to parseWindowSize(). The first problem ends the work with a
 * message and no options, so the result tests false. wantsScript() stands apart: it looks at the
 * raw arguments and needs none of this parsing.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <cstring>

namespace app {

// Works on plain C strings, so it needs neither a QStringList nor an application object. The 9 is
// the length of "--script=": "--script=a.json" matches, while "--script-value" differs at its
// ninth character and does not. The program's own name, argv[0], is skipped.
bool wantsScript(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--script") == 0 || std::strncmp(argv[i], "--script=", 9) == 0)
            return true;
    return false;
}

// The options are stored in the result as the last step, so a caller gets either options or a
// message, not a half-filled mixture. A new check belongs before that step and returns with its
// message set.
ParsedOptions parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Camilleros: patient transfers for stretcher-bearers"));
    parser.addHelpOption();
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Settings file."), QStringLiteral("FILE"));
    const QCommandLineOption readUrl(QStringLiteral("read-url"), QStringLiteral("Base URL for reads."), QStringLiteral("URL"));
    const QCommandLineOption writeUrl(QStringLiteral("write-url"), QStringLiteral("Base URL for queued writes."), QStringLiteral("URL"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Private data directory."), QStringLiteral("DIR"));
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Play a scenario and exit."), QStringLiteral("FILE"));
    const QCommandLineOption scriptValue(QStringLiteral("script-value"),
                                         QStringLiteral("A value for ${NAME} in the scenario, one row of its table (repeatable)."),
                                         QStringLiteral("NAME=VALUE"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Run on the embedded demo hospital service."));
    const QCommandLineOption demoLatency(QStringLiteral("demo-latency"),
                                         QStringLiteral("The demo service holds each answer this long, as a hospital's Wi-Fi would."),
                                         QStringLiteral("MS"));
    const QCommandLineOption demoFixture(QStringLiteral("demo-fixture"),
                                         QStringLiteral("Admin requests sent to the demo service once it listens (repeatable)."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption window(QStringLiteral("window"), QStringLiteral("Window size in logical pixels."), QStringLiteral("WxH"));
    const QCommandLineOption demoFault(QStringLiteral("demo-fault"),
                                       QStringLiteral("Faults the demo service injects from the start (its /admin/faults plan)."),
                                       QStringLiteral("JSON"));
    const QCommandLineOption watchBlocks(QStringLiteral("watch-blocks"),
                                         QStringLiteral("With --script: each report of a step says the longest time the event loop was blocked since the last."));
    parser.addOptions({settings, readUrl, writeUrl, dataDir, script, scriptValue, demo, demoLatency, demoFixture, window,
                       demoFault, watchBlocks});

    ParsedOptions result;
    // parse() hands an error back, where process() would print it and end the program itself.
    if (!parser.parse(arguments)) {
        result.message = parser.errorText();
        return result;
    }
    // Help travels the same way as an error: the text is in the message and the options stay
    // unset, so the caller stops in both cases.
    if (parser.isSet(QStringLiteral("help"))) {
        result.message = parser.helpText();
        return result;
    }
    Options o;
    o.settingsFile = parser.value(settings);
    o.readUrl = parser.value(readUrl);
    o.writeUrl = parser.value(writeUrl);
    o.dataDir = parser.value(dataDir);
    o.script = parser.value(script);
    o.scriptValues = parser.values(scriptValue);
    // The name must not be empty, but the value may be: "A=" and "A=b=c" pass, "=b" and "A" are
    // refused. One bad entry refuses the whole command line.
    for (const QString &value : o.scriptValues)
        if (!value.contains(u'=') || value.startsWith(u'=')) {
            result.message = QStringLiteral("--script-value needs NAME=VALUE");
            return result;
        }
    o.demo = parser.isSet(demo);
    o.demoFixtures = parser.values(demoFixture);
    // toInt() gives 0 for text that is no number, so the flag is what tells "abc" from a real "0".
    // Both ends of the range are allowed: 60000 passes, 60001 does not. Without the option the
    // default of 0 stays.
    if (parser.isSet(demoLatency)) {
        bool number = false;
        o.demoLatencyMs = parser.value(demoLatency).toInt(&number);
        if (!number || o.demoLatencyMs < 0 || o.demoLatencyMs > 60'000) {
            result.message = QStringLiteral("--demo-latency needs milliseconds from 0 to 60000");
            return result;
        }
    }
    o.demoFault = parser.value(demoFault);
    o.watchBlocks = parser.isSet(watchBlocks);
    // Without --window, the 360x640 default in Options stands.
    if (parser.isSet(window)) {
        const auto size = parseWindowSize(parser.value(window));
        if (!size) {
            result.message = QStringLiteral("--window needs WxH, e.g. 360x640");
            return result;
        }
        o.window = *size;
    }
    result.options = o;
    return result;
}

// "360x640" splits into two parts and gives 360 by 640. value() returns an empty string past the
// end of the list, so "360" fails at the height's conversion instead of reading out of bounds. The
// size check catches "360x640x2", whose first two parts are good numbers. "199x640" is too narrow,
// and a capital X does not split at all.
std::optional<QSize> parseWindowSize(const QString &text)
{
    const QStringList wh = text.split(u'x');
    bool okW = false, okH = false;
    const int w = wh.value(0).toInt(&okW), h = wh.value(1).toInt(&okH);
    if (wh.size() != 2 || !okW || !okH || w < 200 || h < 200)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace app
