// The floor of the idle benchmark: the start-up benchmark's one-label window, left alone as the
// application is on its board. After its first frame it settles for the same time, then counts
// what wakes it the way the application's scenario runner does, and logs the same line.
//
//     idle_minimal_window SETTLE_SECONDS IDLE_SECONDS

#include "WakeupCounter.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int settle = args.value(1).toInt(), idle = args.value(2).toInt();
    if (settle < 0 || idle <= 0)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/bench/MinimalWindow.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    std::unique_ptr<scenario::WakeupCounter> counter;
    QObject::connect(window, &QQuickWindow::frameSwapped, &application, [&] {
        QTimer::singleShot(settle * 1000, &application, [&] {
            counter = std::make_unique<scenario::WakeupCounter>();
            QTimer::singleShot(idle * 1000, &application, [&] {
                qInfo().noquote() << QStringLiteral("waited %1 s: %2").arg(idle).arg(counter->summary());
                QCoreApplication::exit(0);
            });
        });
    }, Qt::SingleShotConnection);
    // A window that never draws must not hang the benchmark.
    QTimer::singleShot((settle + idle + 30) * 1000, &application, [] { QCoreApplication::exit(1); });
    return application.exec();
}
