#pragma once

// The scenario runner's look at the application: expectations on elements by path, and presses.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace app {
class Session;
struct Environment;
}
namespace kit {
class Element;
}

namespace scenario {

// Why a press failed when the element is shown but no item draws it (yet).
inline constexpr QLatin1StringView kNotDrawn("nothing on screen draws it");


// Why the expectation does not hold (with the element's actual state), or nothing when it holds.
std::optional<QString> checkExpectation(app::Session &session, app::Environment &env, const QStringList &words,
                                        const QList<bool> &quoted);
// Presses the drawn item of the element at path as a finger would, after checking that it and every
// panel above it are shown and that it can be pressed.
std::optional<QString> clickElement(app::Session &session, const QString &path);
// Which panel hides the element: "hidden" for itself, or "inside hidden X".
QString hiddenReason(const kit::Element *element);

} // namespace scenario
