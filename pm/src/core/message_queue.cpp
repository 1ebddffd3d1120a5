// The thread's message queue: posted messages in order, and the handle that names the queue.
#include "core/message_queue.h"

#include <algorithm>

namespace pm {

std::optional<QMSG> MessageQueue::take(const std::function<bool(const QMSG&)>& matches,
                                       bool remove) {
    auto it = std::find_if(posted_.begin(), posted_.end(), matches);
    if (it == posted_.end())
        return std::nullopt;
    QMSG msg = *it;
    if (remove)
        posted_.erase(it);
    return msg;
}

void MessageQueue::drop_for(HWND hwnd) {
    std::erase_if(posted_, [hwnd](const QMSG& m) { return m.hwnd == hwnd; });
}

} // namespace pm
