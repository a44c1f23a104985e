#pragma once

#include <QString>

// The pictures the board sets on its elements: sprite names of the layout's icon font.
struct BoardSprites {
    static inline const QString spriteHome = QStringLiteral("home");
    static inline const QString spriteBack = QStringLiteral("back");
    static inline const QString spriteMasculino = QStringLiteral("masculino");
    static inline const QString spriteFemenino = QStringLiteral("femenino");
    static inline const QString spriteObjeto = QStringLiteral("objeto");
    static inline const QString spriteAnonimo = QStringLiteral("anonimo");
    static inline const QString spriteCumpleanos = QStringLiteral("cumpleanos");
    static inline const QString spriteReanudar = QStringLiteral("reanudar");
};
