// The yardstick for the application's start-up: a Qt Quick window with one label, started the
// way the application starts (QGuiApplication, Material style, QQmlApplicationEngine). It ends
// right after its first frame is swapped, and logs that moment with its resident memory the way
// the application's scenario runner logs its login panel drawn.

#include "ProcessMemory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/StartupBench/MinimalWindow.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // Written as the frame is swapped, on the render thread when there is one, as the
    // application writes its "First screen drawn".
    QObject::connect(window, &QQuickWindow::frameSwapped, &application,
                     [] { qInfo().noquote() << "first frame drawn:" << scenario::describe(scenario::residentMemory()); },
                     static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    // frameSwapped comes from the render thread when there is one.
    QObject::connect(window, &QQuickWindow::frameSwapped, &application, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    // A window that never draws must not hang the benchmark.
    QTimer::singleShot(30'000, &application, [] { QCoreApplication::exit(1); });
    return application.exec();
}
