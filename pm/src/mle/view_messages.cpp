// MLM_ messages of lines, scrolling, wrap, tab stops, fonts and refresh.
#include "mle/edit.h"
#include "mle/font.h"
#include "mle/messages.h"
#include "mle/view.h"

#include <algorithm>
#include <array>

namespace pm::mle {

namespace {

// A negative IPT names the cursor.
Ipt ipt_or_cursor(const MleState& s, MPARAM mp) {
    const LONG ipt = LONGFROMMP(mp);
    return ipt < 0 ? s.sel.cursor : clamp_to_text(s, ipt);
}

MRESULT query_line_count(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(to_long(s.store.line_count()));
}

MRESULT char_from_line(MleState& s, MPARAM mp1, MPARAM) {
    const LineIndex line = std::clamp<LineIndex>(LONGFROMMP(mp1), 0, s.store.line_count() - 1);
    return MRFROMLONG(to_long(s.store.line_start(line)));
}

MRESULT line_from_char(MleState& s, MPARAM mp1, MPARAM) {
    return MRFROMLONG(to_long(s.store.line_of(ipt_or_cursor(s, mp1))));
}

// Measures the store's line that holds the position, not the wrapped row it is shown on.
MRESULT query_line_length(MleState& s, MPARAM mp1, MPARAM) {
    return MRFROMLONG(to_long(s.store.line_length(s.store.line_of(ipt_or_cursor(s, mp1)))));
}

MRESULT query_first_char(MleState& s, MPARAM, MPARAM) {
    // An edit may have taken the top row away, so it is put right before its start is looked up.
    clamp_top(s);
    return MRFROMLONG(to_long(s.layout.row_start(s.top)));
}

// The top is always a whole row, so under wrap a position in the middle of a row brings up that
// row, and `query_first_char` then answers with the row's start.
MRESULT set_first_char(MleState& s, MPARAM mp1, MPARAM) {
    set_top(s, s.layout.row_of(clamp_to_text(s, LONGFROMMP(mp1))));
    return MRFROMLONG(TRUE);
}

MRESULT set_wrap(MleState& s, MPARAM mp1, MPARAM) {
    const WrapMode wrap = LONGFROMMP(mp1) ? WrapMode::On : WrapMode::Off;
    if (wrap != s.wrap) {
        // Rows change their length, so a cursor that was shown can end up below the window or,
        // without wrap, to the right of it. One scrolled out of view stays there: the first
        // line shown is what is kept.
        const bool cursor_shown = cursor_rect(s).has_value();
        // Set before `relayout`, which hands the new mode to the layout. The layout still holds
        // the old rows until then, so the first character shown can be found from them.
        s.wrap = wrap;
        relayout(s, KeepTop::FirstCharacter);
        finish_edit(s, cursor_shown ? Reveal::Yes : Reveal::No);
    }
    return MRFROMLONG(TRUE);
}

MRESULT query_wrap(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(s.wrap == WrapMode::On ? TRUE : FALSE);
}

MRESULT set_tab_stop(MleState& s, MPARAM mp1, MPARAM) {
    const LONG pixels = LONGFROMMP(mp1);
    if (pixels <= 0)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    s.tab_pixels = pixels;
    // The tab width is fixed when the metrics are made, so they are replaced, with the font taken
    // over from the old ones. The layout was measured with those and has to be built anew.
    s.metrics = std::make_unique<TextMetrics>(s.metrics->font(), pixels);
    relayout(s);
    return MRFROMLONG(TRUE);
}

MRESULT query_tab_stop(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(s.tab_pixels);
}

MRESULT query_font_message(MleState& s, MPARAM mp1, MPARAM) {
    auto* attrs = static_cast<FATTRS*>(PVOIDFROMMP(mp1));
    if (!attrs)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    *attrs = query_font(s);
    return MRFROMLONG(TRUE);
}

MRESULT set_font_message(MleState& s, MPARAM mp1, MPARAM) {
    // A null pointer is passed on as it is; `set_font` decides what it means and whether the call
    // succeeds.
    return MRFROMLONG(set_font(s, static_cast<const FATTRS*>(PVOIDFROMMP(mp1))) ? TRUE : FALSE);
}

// Calls nest: after two of these it takes two enables to draw again. Until then changes, ranges
// and the cursor are not invalidated.
MRESULT disable_refresh(MleState& s, MPARAM, MPARAM) {
    ++s.refresh_off;
    return MRFROMLONG(TRUE);
}

MRESULT enable_refresh(MleState& s, MPARAM, MPARAM) {
    // The first test keeps an enable without a disable from taking the count below 0. Nothing
    // records what changed while refresh was off, so the call that brings the count to 0 has the
    // whole text drawn again.
    if (s.refresh_off > 0 && --s.refresh_off == 0) {
        invalidate_text(s);
        finish_edit(s);
    }
    return MRFROMLONG(TRUE);
}

constexpr std::array kViewMessages{
    MessageEntry{MLM_QUERYLINECOUNT, query_line_count},
    MessageEntry{MLM_CHARFROMLINE, char_from_line},
    MessageEntry{MLM_LINEFROMCHAR, line_from_char},
    MessageEntry{MLM_QUERYLINELENGTH, query_line_length},
    MessageEntry{MLM_QUERYFIRSTCHAR, query_first_char},
    MessageEntry{MLM_SETFIRSTCHAR, set_first_char},
    MessageEntry{MLM_SETWRAP, set_wrap},
    MessageEntry{MLM_QUERYWRAP, query_wrap},
    MessageEntry{MLM_SETTABSTOP, set_tab_stop},
    MessageEntry{MLM_QUERYTABSTOP, query_tab_stop},
    MessageEntry{MLM_QUERYFONT, query_font_message},
    MessageEntry{MLM_SETFONT, set_font_message},
    MessageEntry{MLM_DISABLEREFRESH, disable_refresh},
    MessageEntry{MLM_ENABLEREFRESH, enable_refresh},
};

} // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const MessageEntry> view_messages() {
    return kViewMessages;
}

} // namespace pm::mle
