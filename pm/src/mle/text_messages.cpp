// MLM_ messages of the text, the selection, transfer, undo and the flags; the window text.
#include "clipboard/clipboard.h"
#include "mle/edit.h"
#include "mle/messages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace pm::mle {

namespace {

// Turns messages about text, selection, transfer, undo and flags into calls on the store and the
// editing functions. Each handler unpacks its two parameters and packs its result, and a table
// pairs it with its message id for text_messages() to hand out. Handlers that change the text end
// with finish_edit(), while queries leave the state alone. Import and export share a transfer
// buffer, which has to be set before either is used. The window text has its own two functions
// outside the table, which work on the same store.
MRESULT query_sel(MleState& s, MPARAM mp1, MPARAM) {
    switch (ULONGFROMMP(mp1)) {
    case MLFQS_MINMAXSEL:
        return MRFROM2SHORT(static_cast<int>(s.sel.lo()), static_cast<int>(s.sel.hi()));
    case MLFQS_MINSEL: return MRFROMLONG(to_long(s.sel.lo()));
    case MLFQS_MAXSEL: return MRFROMLONG(to_long(s.sel.hi()));
    case MLFQS_ANCHORSEL: return MRFROMLONG(to_long(s.sel.anchor));
    case MLFQS_CURSORSEL: return MRFROMLONG(to_long(s.sel.cursor));
    default: return refuse(PMERR_INVALID_FLAG, MRFROMLONG(-1));
    }
}

MRESULT set_sel(MleState& s, MPARAM mp1, MPARAM mp2) {
    // Ends the running undo step first, so typing after the selection was set is not joined with
    // typing before it.
    s.store.break_undo_run();
    set_selection(s, LONGFROMMP(mp1), LONGFROMMP(mp2));
    return MRFROMLONG(TRUE);
}

MRESULT query_text_length(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(to_long(s.store.length()));
}

MRESULT query_format_text_length(MleState& s, MPARAM mp1, MPARAM mp2) {
    const Ipt from = clamp_to_text(s, LONGFROMMP(mp1));
    const LONG count = LONGFROMMP(mp2);
    // A negative count means up to the end of the text. Otherwise the end is clamped: from 10 with
    // count 5 in a text of 12 gives 12.
    const Ipt to = count < 0 ? s.store.length() : clamp_to_text(s, from + count);
    return MRFROMLONG(to_long(s.store.export_length(from, to)));
}

MRESULT query_sel_text(MleState& s, MPARAM mp1, MPARAM) {
    auto* buffer = static_cast<char*>(PVOIDFROMMP(mp1));
    if (!buffer)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(0));
    // The message carries no buffer size: the caller must provide the export length plus one byte
    // for the zero written below.
    const ExportResult r =
        s.store.export_to(s.sel.lo(), buffer, s.store.export_length(s.sel.lo(), s.sel.hi()));
    buffer[r.bytes] = '\0';
    return MRFROMLONG(to_long(r.bytes));
}

MRESULT insert(MleState& s, MPARAM mp1, MPARAM) {
    const auto* text = static_cast<const char*>(PVOIDFROMMP(mp1));
    if (!text)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(0));
    // The clipboard viewer inserts the text the clipboard handed it, whose length is known.
    const std::optional<std::size_t> known = clipboard_text_length(text);
    // With a known length the view needs no terminating zero; otherwise the text ends at its first
    // zero byte.
    const Ipt inserted =
        replace_selection(s, known ? std::string_view(text, *known) : std::string_view(text));
    finish_edit(s);
    return MRFROMLONG(to_long(inserted));
}

MRESULT set_import_export(MleState& s, MPARAM mp1, MPARAM mp2) {
    auto* buffer = static_cast<char*>(PVOIDFROMMP(mp1));
    const ULONG size = ULONGFROMMP(mp2);
    // A null buffer with size 0 is accepted and takes the transfer buffer away, after which import
    // and export are refused.
    if (!buffer && size > 0)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    // Only the pointer is kept, so the buffer must stay valid until another is set.
    s.transfer = buffer;
    s.transfer_size = buffer ? size : 0;
    return MRFROMLONG(TRUE);
}

MRESULT export_text(MleState& s, MPARAM mp1, MPARAM mp2) {
    auto* start = static_cast<IPT*>(PVOIDFROMMP(mp1));
    auto* count = static_cast<ULONG*>(PVOIDFROMMP(mp2));
    if (!start || !count || !s.transfer || *start < 0)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(0));
    const Ipt from = clamp_to_text(s, *start);
    // Both parameters are read and written back. With *count 100 and a transfer buffer of 40
    // bytes, at most 40 are exported; if all 40 are used, *count drops to 60 and *start moves on
    // by the positions they held, ready for the next call.
    const ByteCount room = std::min<ByteCount>(*count, s.transfer_size);
    const ExportResult r = s.store.export_to(from, s.transfer, room);
    *start = to_long(from + r.positions);
    *count -= static_cast<ULONG>(r.bytes);
    return MRFROMLONG(to_long(r.bytes));
}

MRESULT import_text(MleState& s, MPARAM mp1, MPARAM mp2) {
    auto* at = static_cast<IPT*>(PVOIDFROMMP(mp1));
    if (!at || !s.transfer || *at < 0)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(0));
    const ULONG bytes = std::min(ULONGFROMMP(mp2), s.transfer_size);
    const Ipt place = clamp_to_text(s, *at);
    // An empty range at `place` makes this a plain insertion that leaves the text around it alone.
    // The cursor's position is then handed back through `at`, where the next block can go on.
    const Ipt inserted = replace_range(s, place, place, std::string_view(s.transfer, bytes));
    *at = to_long(s.sel.cursor);
    finish_edit(s);
    return MRFROMLONG(to_long(inserted));
}

// The selection is carried along by the change rather than moved to the deletion.
MRESULT delete_text(MleState& s, MPARAM mp1, MPARAM mp2) {
    const LONG start = LONGFROMMP(mp1);
    const LONG count = LONGFROMMP(mp2);
    // Negative values are refused here, not clamped or read as "to the end" as in
    // query_format_text_length.
    if (start < 0 || count < 0)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(0));
    const Ipt gone = s.store.erase(start, count);
    finish_edit(s, Reveal::No);
    return MRFROMLONG(to_long(gone));
}

MRESULT clear(MleState& s, MPARAM, MPARAM) {
    const Ipt gone = delete_range(s, s.sel.lo(), s.sel.hi());
    finish_edit(s);
    return MRFROMLONG(to_long(gone));
}

MRESULT undo(MleState& s, MPARAM, MPARAM) {
    // The result tells whether there was a step to undo; finish_edit runs either way.
    const bool done = step_history(s, HistoryStep::Undo);
    finish_edit(s);
    return MRFROMLONG(done ? TRUE : FALSE);
}

MRESULT query_undo(MleState& s, MPARAM, MPARAM) {
    // Undo is reported in the low half and redo in the high half.
    return MRFROM2SHORT(s.store.can_undo() ? TRUE : FALSE, s.store.can_redo() ? TRUE : FALSE);
}

MRESULT reset_undo(MleState& s, MPARAM, MPARAM) {
    s.store.reset_undo();
    return MRFROMLONG(TRUE);
}

MRESULT query_changed(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(s.changed ? TRUE : FALSE);
}

MRESULT set_changed(MleState& s, MPARAM mp1, MPARAM) {
    // The old value is read before the new one is stored, as the caller gets the old one back.
    const bool was = s.changed;
    s.changed = LONGFROMMP(mp1) != 0;
    return MRFROMLONG(was ? TRUE : FALSE);
}

MRESULT set_text_limit(MleState& s, MPARAM mp1, MPARAM) {
    const LONG limit = LONGFROMMP(mp1);
    // A limit below the present length changes nothing: 120 positions refuse a limit of 100 but
    // accept 120. Any negative limit means none and is stored as -1.
    if (limit >= 0 && s.store.length() > limit)
        return MRFROMLONG(FALSE);
    s.text_limit = limit < 0 ? -1 : limit;
    return MRFROMLONG(TRUE);
}

MRESULT query_text_limit(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(to_long(s.text_limit));
}

MRESULT set_read_only(MleState& s, MPARAM mp1, MPARAM) {
    const bool was = s.read_only;
    s.read_only = LONGFROMMP(mp1) != 0;
    return MRFROMLONG(was ? TRUE : FALSE);
}

MRESULT query_read_only(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(s.read_only ? TRUE : FALSE);
}

// Order carries no meaning here, as each entry names its message. A new handler is reachable
// through text_messages() only once it has an entry.
constexpr std::array kTextMessages{
    MessageEntry{MLM_QUERYSEL, query_sel},
    MessageEntry{MLM_SETSEL, set_sel},
    MessageEntry{MLM_QUERYTEXTLENGTH, query_text_length},
    MessageEntry{MLM_QUERYFORMATTEXTLENGTH, query_format_text_length},
    MessageEntry{MLM_QUERYSELTEXT, query_sel_text},
    MessageEntry{MLM_INSERT, insert},
    MessageEntry{MLM_SETIMPORTEXPORT, set_import_export},
    MessageEntry{MLM_EXPORT, export_text},
    MessageEntry{MLM_IMPORT, import_text},
    MessageEntry{MLM_DELETE, delete_text},
    MessageEntry{MLM_CLEAR, clear},
    MessageEntry{MLM_UNDO, undo},
    MessageEntry{MLM_QUERYUNDO, query_undo},
    MessageEntry{MLM_RESETUNDO, reset_undo},
    MessageEntry{MLM_QUERYCHANGED, query_changed},
    MessageEntry{MLM_SETCHANGED, set_changed},
    MessageEntry{MLM_SETTEXTLIMIT, set_text_limit},
    MessageEntry{MLM_QUERYTEXTLIMIT, query_text_limit},
    MessageEntry{MLM_SETREADONLY, set_read_only},
    MessageEntry{MLM_QUERYREADONLY, query_read_only},
};

} // namespace

std::span<const MessageEntry> text_messages() {
    // The table has static storage, so the span stays valid for the whole run of the program.
    return kTextMessages;
}

MRESULT set_window_params(MleState& s, const WNDPARAMS* params) {
    if (!params)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    if (params->fsStatus & WPM_TEXT) {
        // cchText gives the length, so the text needs no terminating zero. A null pointer counts
        // as empty text and clears the control.
        const std::string_view text =
            params->pszText ? std::string_view(params->pszText, params->cchText) : "";
        set_text(s, text);
        finish_edit(s);
    }
    return MRFROMLONG(TRUE);
}

// WPM_TEXT: cchText is the buffer's size on entry, the bytes copied (without the zero) on
// return; a text longer than the buffer is cut at a character boundary.
MRESULT query_window_params(MleState& s, WNDPARAMS* params) {
    if (!params)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    // When both flags are set the text wins, and cchText returns the bytes copied rather than the
    // full length.
    if (params->fsStatus & WPM_TEXT) {
        if (!params->pszText || params->cchText == 0)
            return MRFROMLONG(FALSE);
        // One byte is held back for the zero: a buffer of 10 takes at most 9 bytes of text. The
        // size of 0 refused above would wrap around here.
        const ExportResult r = s.store.export_to(0, params->pszText, params->cchText - 1);
        params->pszText[r.bytes] = '\0';
        params->cchText = static_cast<ULONG>(r.bytes);
    } else if (params->fsStatus & WPM_CCHTEXT) {
        params->cchText = static_cast<ULONG>(to_long(s.store.export_length(0, s.store.length())));
    }
    return MRFROMLONG(TRUE);
}

} // namespace pm::mle
