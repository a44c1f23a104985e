#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace server {

// One queued write. Items are identified by object identity, so the queue and the pending list
// share them through pointers.
struct UpdateComponent {
    QString call;    // path under the base URL for writes, beginning with "/"
    QString method;  // "PUT" or "POST"
    QString payload; // one record as JSON; empty is sent as "{}"
    bool confirmed = false;
    std::function<void(const QString &)> onOk;    // memory only
    std::function<void(const QString &)> onError; // memory only
    bool executing = false;
    // The bearer logged in when it was queued: it goes with that bearer's device token. 0: none
    // known (no token then, or queued by a version that did not keep it).
    qint32 author = 0;
};

using UpdateComponentRef = std::shared_ptr<UpdateComponent>;

} // namespace server
