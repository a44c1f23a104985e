#pragma once

#include <QObject>
#include <functional>

namespace kit {
class Element;
}
namespace server {
class ExecutionQueueState;
}

// Tells the bearer, on the screen they are on, that changes of theirs stored on the phone could
// not be read back and will not be sent: a dialog as soon as a bearer's screens are up (at once
// when they already are), whose OK is the bearer having seen it. Until then the connection strip
// keeps the count.
class UnreadChangesNotice : public QObject {
    Q_OBJECT
public:
    // bearerScreens: the element shown while a bearer is logged in (the board's panel).
    UnreadChangesNotice(const server::ExecutionQueueState &queue, const kit::Element &bearerScreens,
                        std::function<void()> seen);

    static QString message(int count);

private:
    void tell();

    const server::ExecutionQueueState &m_queue;
    const kit::Element &m_bearerScreens;
    std::function<void()> m_seen;
    int m_told = 0; // the count the dialog on screen gives
};
