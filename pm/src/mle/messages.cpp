// Finding an MLM_ handler, and the helpers the message files share.
#include "mle/messages.h"

#include "core/api.h"

#include <algorithm>
#include <limits>

namespace pm::mle {

// Looks a message up in the three handler tables in turn and gives nullptr when none holds it,
// which dispatch takes as the cue for WinDefWindowProc. The small helpers after it report errors
// and bring numbers into range.
MessageHandler find_handler(ULONG msg) {
    for (const auto table : {text_messages(), view_messages(), search_and_clipboard_messages()}) {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [msg](const MessageEntry& e) { return e.msg == msg; });
        if (it != table.end())
            return it->handler;
    }
    return nullptr;
}

MRESULT refuse(ERRORID error, MRESULT failure) {
    return api::fail(error, failure);
}

Ipt clamp_to_text(const MleState& s, Ipt ipt) {
    // The length itself is allowed, as the place behind the last character: in a text of 10, 15
    // becomes 10 and -1 becomes 0.
    return std::clamp<Ipt>(ipt, 0, s.store.length());
}

LONG to_long(std::int64_t value) {
    // A value beyond LONG's range becomes the nearest limit instead of wrapping round.
    return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

} // namespace pm::mle
