// MLM_SEARCH, and MLM_CUT / MLM_COPY / MLM_PASTE through the CF_TEXT clipboard.
#include "mle/edit.h"
#include "mle/messages.h"

#include "pm/pmclip.h"
#include "pm/pmdos.h"

#include <array>
#include <cstring>
#include <string>

namespace pm::mle {

namespace {

// A negative start means the cursor and a negative stop means the end of the text. The search does
// not wrap: a stop at or before the start is answered FALSE, without going through refuse.
MRESULT search(MleState& s, MPARAM mp1, MPARAM mp2) {
    const ULONG flags = ULONGFROMMP(mp1);
    auto* data = static_cast<MLE_SEARCHDATA*>(PVOIDFROMMP(mp2));
    if (!data || !data->pchFind)
        return refuse(PMERR_INVALID_PARAMETER, MRFROMLONG(FALSE));
    const std::string_view pattern(data->pchFind);
    const Ipt from = data->iptStart < 0 ? s.sel.cursor : clamp_to_text(s, data->iptStart);
    const Ipt to = data->iptStop < 0 ? s.store.length() : clamp_to_text(s, data->iptStop);
    const CaseMode mode = flags & MLFSEARCH_CASESENSITIVE ? CaseMode::Sensitive : CaseMode::Blind;
    if (pattern.empty() || to <= from)
        return MRFROMLONG(FALSE);
    if (flags & MLFSEARCH_CHANGEALL) {
        // A null replacement counts as an empty one, so the matches are deleted.
        const std::string_view replacement = data->pchReplace ? data->pchReplace : "";
        const std::int64_t replaced = s.store.change_all(pattern, replacement, from, to, mode);
        finish_edit(s, Reveal::No);
        return MRFROMLONG(replaced > 0 ? TRUE : FALSE);
    }
    const auto match = s.store.search(pattern, from, to, mode);
    if (!match)
        return MRFROMLONG(FALSE);
    // The caller's structure is written only on a match, so a failed search leaves iptStart as it
    // was.
    data->iptStart = to_long(match->start);
    // cchFound has 16 bits, so a longer match is reported as 0xFFFF; the selection below uses the
    // full length.
    data->cchFound = static_cast<USHORT>(std::min<Ipt>(match->length, 0xFFFF));
    if (flags & MLFSEARCH_SELECTMATCH) {
        s.store.break_undo_run();
        set_selection(s, match->start, match->start + match->length);
    }
    return MRFROMLONG(TRUE);
}

// The selection on the clipboard as CF_TEXT (CR LF line ends), replacing what was there.
Ipt copy_selection(MleState& s) {
    if (s.sel.empty())
        return 0;
    const std::string text = s.store.text(s.sel.lo(), s.sel.hi(), LineEnds::CrLf);
    PVOID block = nullptr;
    // One byte more than the text for the closing zero, which c_str() supplies. OBJ_GIVEABLE lets
    // the shared block be given to another process.
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) != 0)
        return 0;
    std::memcpy(block, text.c_str(), text.size() + 1);
    const HAB hab = WinQueryAnchorBlock(s.hwnd);
    bool done = false;
    if (WinOpenClipbrd(hab)) {
        WinEmptyClipbrd(hab);
        done = WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(block), CF_TEXT, CFI_POINTER) !=
               FALSE;
        WinCloseClipbrd(hab);
    }
    DosFreeMem(block);
    // Counted in positions, not in the bytes put on the clipboard; 0 also tells cut that the copy
    // failed.
    return done ? s.sel.hi() - s.sel.lo() : 0;
}

MRESULT copy(MleState& s, MPARAM, MPARAM) {
    return MRFROMLONG(to_long(copy_selection(s)));
}

MRESULT cut(MleState& s, MPARAM, MPARAM) {
    const Ipt copied = copy_selection(s);
    // The text is deleted only once it is on the clipboard, so a failed copy loses nothing.
    if (copied > 0) {
        delete_range(s, s.sel.lo(), s.sel.hi());
        finish_edit(s);
    }
    return MRFROMLONG(to_long(copied));
}

MRESULT paste(MleState& s, MPARAM, MPARAM) {
    const HAB hab = WinQueryAnchorBlock(s.hwnd);
    if (!WinOpenClipbrd(hab))
        return MRFROMLONG(0);
    Ipt inserted = 0;
    // The block belongs to the clipboard, so its text is inserted before WinCloseClipbrd. Without
    // CF_TEXT data nothing is replaced and the answer is 0.
    if (const ULONGPTR data = WinQueryClipbrdData(hab, CF_TEXT))
        inserted = replace_selection(s, reinterpret_cast<const char*>(data));
    WinCloseClipbrd(hab);
    finish_edit(s);
    return MRFROMLONG(to_long(inserted));
}

constexpr std::array kSearchAndClipboardMessages{
    MessageEntry{MLM_SEARCH, search},
    MessageEntry{MLM_CUT, cut},
    MessageEntry{MLM_COPY, copy},
    MessageEntry{MLM_PASTE, paste},
};

} // namespace

std::span<const MessageEntry> search_and_clipboard_messages() {
    return kSearchAndClipboardMessages;
}

} // namespace pm::mle
