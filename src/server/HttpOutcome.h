#pragma once

#include "platform/Http.h"

#include <QString>
#include <exception>
#include <functional>

namespace server {

// A base URL setting without its trailing "/", since every path begins with one.
inline QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// The client's description of a failed exchange; a refused status without one still says which.
inline QString errorText(const platform::HttpResponse &response)
{
    if (!response.error.isEmpty())
        return response.error;
    if (!response.completed)
        return QStringLiteral("Transport failure");
    return QStringLiteral("HTTP status %1").arg(response.status);
}

// Runs a caller's callback; a throwing callback is logged and stops there, the caller's work
// around it goes on.
template <class Log, class F>
void runGuarded(Log &log, const QString &what, F &&callback)
{
    try {
        callback();
    } catch (const std::exception &e) {
        log.line(QStringLiteral("%1 failed: %2").arg(what, QString::fromUtf8(e.what())));
    } catch (...) {
        log.line(QStringLiteral("%1 failed with an unknown exception").arg(what));
    }
}

} // namespace server
