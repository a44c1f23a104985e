#pragma once

// The QML side's warnings (ui/kit/QmlWarnings.h) while a scenario plays: each still goes where
// Qt's messages go, and the first ends the scenario with the warning as its failure.

#include <QString>
#include <optional>

namespace scenario {

class QmlWarningWatch {
public:
    QmlWarningWatch();
    ~QmlWarningWatch();
    QmlWarningWatch(const QmlWarningWatch &) = delete;
    QmlWarningWatch &operator=(const QmlWarningWatch &) = delete;

    // The first QML warning since the watch began (from any thread), if any.
    std::optional<QString> first() const;
};

} // namespace scenario
