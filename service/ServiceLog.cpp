/*
 * Defines the category under which the service's log lines are filtered.
 */
#include "ServiceLog.h"

Q_LOGGING_CATEGORY(lcService, "camillero.service")
