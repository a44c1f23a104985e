#pragma once

// A screen's real QML drawn offscreen in a window of a phone's size, and the checks of its layout:
// every element drawn by an item carrying its path, inside the window, not overlapping another,
// pressables at least 48 px, no text cut.

#include "BoardScene.h"
#include "ui/kit/QmlModules.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace qmltest {

class QmlScene {
public:
    // Loads `scene` (a Window) with the given initial properties and resizes it.
    void load(const QByteArray &scene, const QVariantMap &properties, int width, int height)
    {
        kit::addQmlModules(engine);
        engine.setInitialProperties(properties);
        engine.loadData(scene, QUrl(QStringLiteral("qrc:/qml/TestScene.qml")));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        window->resize(width, height);
        settle();
    }

    // Runs what is queued, then draws a frame: drawing polishes every layout first.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
        window->grabWindow();
    }

    // Drawn items by their element's path, through the item tree (list delegates have no QObject parent).
    QQuickItem *item(const QString &path) const { return search(window->contentItem(), path); }
    static QQuickItem *search(QQuickItem *at, const QString &path)
    {
        if (at->objectName() == path)
            return at;
        for (QQuickItem *child : at->childItems())
            if (QQuickItem *found = search(child, path))
                return found;
        return nullptr;
    }
    QRectF sceneRect(QQuickItem *it) const { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
    static bool drawn(QQuickItem *it) { return it && it->isVisible() && it->width() > 0 && it->height() > 0; }

    // Each item: drawn, inside the window (or the given box), and not overlapping any other.
    void expectLaidOut(const QStringList &paths, const QStringList &pressables, QRectF screen = {})
    {
        if (screen.isNull())
            screen = QRectF(0, 0, window->width(), window->height());
        std::vector<std::pair<QString, QRectF>> placed;
        for (const QString &path : paths) {
            QQuickItem *it = item(path);
            ASSERT_TRUE(drawn(it)) << path.toStdString();
            const QRectF r = sceneRect(it);
            EXPECT_TRUE(screen.contains(r.adjusted(0.5, 0.5, -0.5, -0.5))) << path.toStdString() << " outside the window";
            if (pressables.contains(path)) {
                EXPECT_GE(r.width(), 48) << path.toStdString();
                EXPECT_GE(r.height(), 48) << path.toStdString();
            }
            for (const auto &[other, o] : placed)
                EXPECT_FALSE(r.adjusted(0.5, 0.5, -0.5, -0.5).intersects(o)) << path.toStdString() << " overlaps " << other.toStdString();
            placed.emplace_back(path, r);
            // A text fits its box: wrapped lines fit the height, an elided line its width.
            if (it->property("contentHeight").isValid()) {
                EXPECT_LE(it->property("contentHeight").toReal(), it->height() + 1) << path.toStdString() << " cut";
                EXPECT_LE(it->property("contentWidth").toReal(), it->width() + 1) << path.toStdString() << " cut";
            }
        }
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace qmltest
