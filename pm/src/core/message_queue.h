// The thread's message queue: posted messages in order, and the handle that names the queue.
#pragma once

#include "pm/pmtypes.h"

#include <deque>
#include <functional>
#include <optional>

namespace pm {

// Which messages a WinGetMsg / WinPeekMsg call wants.
struct MessageFilter {
    HWND window = NULLHANDLE; // NULLHANDLE: any window; else that window and its descendants
    ULONG first = 0;          // first == last == 0: every message
    ULONG last = 0;

    bool wants_message(ULONG msg) const {
        if (first == 0 && last == 0)
            return true;
        if (first <= last)
            return msg >= first && msg <= last;
        // PM's reading of a reversed range: everything outside last+1 .. first-1.
        return msg <= last || msg >= first;
    }
};

class MessageQueue {
public:
    void post(const QMSG& msg) { posted_.push_back(msg); }

    // Removes (or, with peek, copies) the oldest posted message that `matches` accepts.
    std::optional<QMSG> take(const std::function<bool(const QMSG&)>& matches, bool remove);
    // Drops every message for hwnd: a destroyed window's messages are never delivered.
    void drop_for(HWND hwnd);
    bool empty() const { return posted_.empty(); }

    HMQ handle() const { return handle_; }
    void set_handle(HMQ hmq) { handle_ = hmq; }

private:
    std::deque<QMSG> posted_;
    HMQ handle_ = NULLHANDLE; // NULLHANDLE until WinCreateMsgQueue
};

} // namespace pm
