#pragma once

// What counts as a warning of the QML side: one the engine reports at a place in a QML file (a
// failed binding, a type error, a binding loop), console.warn and the like from QML, Qt Quick's
// own, and the element binding's for a path that names no element (elementBindingCategory).
// Every scenario and every QML test fails on any of them, so a slip that leaves a control empty
// or hidden is told where it is.

#include <QString>
#include <QtGlobal>
#include <cstring>

namespace kit {

// The element binding's category: "no element PATH" when the QML side asks for a path that
// resolves to nothing.
inline constexpr const char *elementBindingCategory = "camillero.qml";

inline bool isQmlWarning(QtMsgType type, const char *category, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const char *c = category ? category : "";
    auto startsWith = [c](const char *prefix) { return std::strncmp(c, prefix, std::strlen(prefix)) == 0; };
    if (std::strcmp(c, "qml") == 0 || std::strcmp(c, "js") == 0 || std::strcmp(c, elementBindingCategory) == 0
        || startsWith("qt.qml") || startsWith("qt.quick"))
        return true;
    // The engine's own reports carry the file they are about first.
    return message.startsWith(u"qrc:/") || message.startsWith(u"file:/") || message.startsWith(u"<Unknown File>")
           || message.startsWith(u"QQmlComponent") || message.startsWith(u"QQmlExpression");
}

} // namespace kit
