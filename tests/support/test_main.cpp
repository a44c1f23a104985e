// Test entry point: a Qt application object (offscreen) so QObject, event-loop and GUI types work.
// A warning of the QML side (ui/kit/QmlWarnings.h) fails the test it came in.
#include "ui/kit/QmlWarnings.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

void failOnQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (kit::isQmlWarning(type, context.category, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    previousHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(failOnQmlWarning);
    return RUN_ALL_TESTS();
}
