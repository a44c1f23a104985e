#pragma once

#include "platform/Http.h"

#include <QString>

namespace server {

// What a queued write's answer means. Only a 2xx whose body is empty or JSON is the service's
// acceptance: a redirect (a captive portal, a move to https) or a 2xx page of HTML never reached
// the service. A refusal is a status the service gives for the write itself (not its JSON, an
// unknown id, a conflict), which repeating the same write cannot change.
struct WriteOutcome {
    enum class Verdict { Accepted, Failed, Refused };
    Verdict verdict = Verdict::Failed;
    QString why; // for the log and onError; empty when accepted
};

WriteOutcome judgeWrite(const platform::HttpResponse &response);

} // namespace server
