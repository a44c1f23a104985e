#pragma once

#include "UpdateComponent.h"
#include "platform/Http.h"

#include <QString>
#include <optional>

namespace server {

// What a queued write's answer means. Only a 2xx whose body is empty or JSON is the service's
// acceptance: a redirect (a captive portal, a move to https) or a 2xx page of HTML never reached
// the service. A refusal is a status the service gives for the write itself (not its JSON, an
// unknown id, a conflict, a bearer the device's token does not speak for), which repeating the
// same write cannot change.
//
// Two answers are neither: a 409 to a write of a transfer's state says the service holds a newer
// truth for that transfer (closed, or held by another bearer), so the bearer's writes of its state
// are superseded; a 401 says the token the write went with is no longer good, and the writes wait,
// held, until a login brings a new one (the queue sets aside a write whose bearer has been
// followed by another at the phone).
struct WriteOutcome {
    enum class Verdict { Accepted, Failed, Refused, Superseded, Held };
    Verdict verdict = Verdict::Failed;
    QString why;                         // for the log and onError; empty when accepted
    std::optional<qint32> idTraslado;    // Superseded: the transfer the service answered for
};

WriteOutcome judgeWrite(const platform::HttpResponse &response, const UpdateComponent &write);

} // namespace server
