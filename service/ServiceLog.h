#pragma once

// The service's own log category, so an app that embeds it can tell its lines apart.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcService)
