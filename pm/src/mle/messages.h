// The edit control's MLM_ messages as tables of handlers, one table per group of messages.
#pragma once

#include "mle/mle_state.h"

#include <span>

namespace pm::mle {

using MessageHandler = MRESULT (*)(MleState& s, MPARAM mp1, MPARAM mp2);

struct MessageEntry {
    ULONG msg;
    MessageHandler handler;
};

// Text, selection, transfer, undo and flags.
std::span<const MessageEntry> text_messages();
// Lines, scrolling, wrap, tabs, fonts and refresh.
std::span<const MessageEntry> view_messages();
// MLM_SEARCH and the clipboard.
std::span<const MessageEntry> search_and_clipboard_messages();

// The handler of an MLM_ message, or nullptr.
MessageHandler find_handler(ULONG msg);

// WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS: the window text is the control's text (CR LF
// line ends on the way out, any on the way in; an empty text empties the control).
MRESULT set_window_params(MleState& s, const WNDPARAMS* params);
MRESULT query_window_params(MleState& s, WNDPARAMS* params);

// Records a bad argument for WinGetLastError and returns PM's failure result for it.
MRESULT refuse(ERRORID error, MRESULT failure = nullptr);
// An IPT argument clamped to the text.
Ipt clamp_to_text(const MleState& s, Ipt ipt);
LONG to_long(std::int64_t value);

} // namespace pm::mle
