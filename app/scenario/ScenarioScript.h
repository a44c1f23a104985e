#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace scenario {

// One step of a scenario file: its command word and arguments, texts unquoted and unescaped.
struct ScenarioStep {
    int line = 0;
    QString command;        // "click", "expect", "until" ...
    QStringList words;      // the remaining words in order
    QList<bool> quoted;     // per word: written as a quoted text
};

struct ScenarioScript {
    QString file;
    std::vector<ScenarioStep> steps;
};

struct ScenarioError {
    int line = 0;
    QString message;
};

// Reads a scenario: one step per line, blank lines and lines beginning with # ignored, words
// separated by blanks, texts in double quotes with \" \\ and \n escapes. Checks every step's shape
// so a mistyped line fails before anything runs. Besides the element checks, `expect service`
// looks at what the hospital service received (ScenarioService.h):
//   expect service "METHOD /path-prefix [body fragment]" count N[..M]
//   expect service order "PATTERN" "PATTERN" ...
// and `expect PATH focused` at an input field's focus.
std::optional<ScenarioScript> parseScenario(const QString &file, const QString &content, ScenarioError *error);
// The same for one row of a table of cases: every ${NAME} in the file takes the row's value
// (a name without one is an error at its line), and a step "if A B STEP..." is STEP where A and B
// then read the same and is left out elsewhere (its shape is checked either way).
using ScenarioValues = QHash<QString, QString>;
std::optional<ScenarioScript> parseScenario(const QString &file, const QString &content, const ScenarioValues &values,
                                            ScenarioError *error);

// The texts the script's log expectations look for, in `expect log` and `until ... expect log`.
QStringList logChecks(const ScenarioScript &script);

// The Qt key of a key step's name: Return, Enter, Tab, Escape.
std::optional<int> keyNamed(const QString &name);

// The shape check alone, also used for the step inside "until".
std::optional<QString> checkStepShape(const QString &command, const QStringList &words, const QList<bool> &quoted);

} // namespace scenario
