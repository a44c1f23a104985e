// The scenario-file parser, on any text.

#include "ScenarioScript.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so any bytes make a text; the parser's result
    // and error are not checked.
    const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    scenario::ScenarioError error;
    scenario::parseScenario(QStringLiteral("fuzz.scenario"), content, &error);
    return 0;
}
