// The entry field's Cut, Copy and Paste through pm's clipboard as CF_TEXT, so that they reach
// the desktop's clipboard too.
#include "controls/entryfield/entry_field.h"

#include "pm/pmclip.h"
#include "pm/pmdos.h"
#include "pm/pmentry.h"

#include <cstring>
#include <string>

namespace pm::controls {

namespace {

// Moves text between the field's model and the clipboard. A copy turns the selection into UTF-8
// and hands it over in a shared block, a cut is a copy followed by a deletion, and a paste inserts
// the clipboard's text into the model. The window's style bits are read afresh on each call, so a
// changed ES_READONLY or ES_UNREADABLE counts at once.
bool readable(const EntryFieldState& s) {
    return !(WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_UNREADABLE);
}

bool editable(const EntryFieldState& s) {
    return !(WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_READONLY);
}

// Opens the clipboard for the field's anchor block and closes it when it goes.
class OpenClipboard {
public:
    explicit OpenClipboard(HWND hwnd)
        : hab_(WinQueryAnchorBlock(hwnd)), open_(WinOpenClipbrd(hab_)) {}
    ~OpenClipboard() {
        if (open_)
            WinCloseClipbrd(hab_);
    }
    OpenClipboard(const OpenClipboard&) = delete; // one close per open
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool is_open() const { return open_ != FALSE; }
    HAB hab() const { return hab_; }

private:
    // Declared before open_, because members are initialised in this order and open_ is made from
    // hab_.
    HAB hab_;
    BOOL open_;
};

bool put_text(HWND hwnd, const std::string& text) {
    PVOID block = nullptr;
    // The extra byte holds the closing zero, by which paste_clipboard finds the end: "abc" takes 4
    // bytes.
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) != 0)
        return false;
    std::memcpy(block, text.c_str(), text.size() + 1);
    bool done = false;
    {
        const OpenClipboard clipboard(hwnd);
        if (clipboard.is_open()) {
            WinEmptyClipbrd(clipboard.hab());
            done = WinSetClipbrdData(clipboard.hab(), reinterpret_cast<ULONGPTR>(block), CF_TEXT,
                                     CFI_POINTER) != FALSE;
        }
    }
    DosFreeMem(block);
    return done;
}

} // namespace

bool copy_selection(EntryFieldState& s) {
    if (!s.model.has_selection() || !readable(s))
        return false;
    return put_text(s.hwnd, s.model.utf8(s.model.sel_min(), s.model.sel_max()));
}

bool cut_selection(EntryFieldState& s) {
    // The deletion waits for a successful copy, so a failed copy or an ES_UNREADABLE field loses
    // no text.
    if (!editable(s) || !copy_selection(s))
        return false;
    text_changed(s, s.model.delete_selection());
    return true;
}

bool paste_clipboard(EntryFieldState& s) {
    if (!editable(s))
        return false;
    std::string text;
    {
        const OpenClipboard clipboard(s.hwnd);
        if (!clipboard.is_open())
            return false;
        const ULONGPTR data = WinQueryClipbrdData(clipboard.hab(), CF_TEXT);
        if (!data)
            return false;
        // Copied while the clipboard is still open; the edit and the owner's notification come
        // after it has closed.
        text = reinterpret_cast<const char*>(data);
    }
    const bool changed = s.model.insert(text);
    text_changed(s, changed);
    return changed;
}

} // namespace pm::controls
