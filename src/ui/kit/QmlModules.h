#pragma once

// The application's QML modules (Camillero.Kit, Camillero.Board ...) lie under qrc:/qt/qml/, a
// folder Qt 6.4's engine does not search by itself (6.5 does). Every engine that loads our QML
// adds it first.

#include <QQmlEngine>

namespace kit {

inline void addQmlModules(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace kit
