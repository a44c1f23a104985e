/*
 * Stands in front of the current Qt message handler while a watch lives, keeps the first QML
 * warning and passes messages on. One watch at a time: a nested one would save handler as its own
 * predecessor and recurse.
 */
#include "QmlWarningWatch.h"

#include "ui/kit/QmlWarnings.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace scenario {
namespace {

QMutex watchLock;
QtMessageHandler previousHandler = nullptr;
std::optional<QString> firstWarning;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (kit::isQmlWarning(type, context.category, message)) {
        // Released at the end of this block, so the previous handler runs without the lock.
        QMutexLocker lock(&watchLock);
        if (!firstWarning)
            firstWarning = message;
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    } else {
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
        std::fflush(stderr);
    }
}

} // namespace

QmlWarningWatch::QmlWarningWatch()
{
    previousHandler = qInstallMessageHandler(handler);
}

QmlWarningWatch::~QmlWarningWatch()
{
    qInstallMessageHandler(previousHandler);
}

std::optional<QString> QmlWarningWatch::first() const
{
    QMutexLocker lock(&watchLock);
    return firstWarning;
}

} // namespace scenario
