// Items chosen from the keyboard: the focus, a button's press, and the "~" mnemonics of the
// items' texts.
#include "dialogs/mnemonics.h"

#include "base/utf8.h"
#include "dialogs/dialog_items.h"
#include "pm/pmdlg.h"

#include <string>
#include <string_view>

namespace pm::dialogs {

namespace {

constexpr ULONG kButtonClick = 0x0120; // BM_CLICK

char32_t fold(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

std::string text_of(HWND item) {
    const LONG length = WinQueryWindowTextLength(item);
    std::string text(std::size_t(length) + 1, '\0');
    text.resize(std::size_t(WinQueryWindowText(item, length + 1, text.data())));
    return text;
}

// The character after the first single "~" of the text ("~~" is a tilde), or 0.
char32_t mnemonic_of(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~')
            continue;
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return utf8::decode(text.substr(i + 1)).code_point;
    }
    return 0;
}

} // namespace

void focus_dialog_item(HWND item) {
    WinSetFocus(HWND_DESKTOP, item);
}

void click_dialog_item(HWND item) {
    WinSendMsg(item, kButtonClick, MPFROMLONG(FALSE), nullptr);
}

bool select_by_mnemonic(HWND dlg, USHORT ch) {
    if (ch == 0)
        return false;
    for (HWND item : items_of(dlg)) {
        if (!can_take_focus(item) || fold(mnemonic_of(text_of(item))) != fold(ch))
            continue;
        const ULONG code = dlg_code(item);
        if (code & DLGC_STATIC) {
            if (const HWND next = enum_item(dlg, item, EDI_NEXTTABITEM))
                focus_dialog_item(next);
        } else {
            focus_dialog_item(item);
            if (code & DLGC_BUTTON)
                click_dialog_item(item);
        }
        return true;
    }
    return false;
}

} // namespace pm::dialogs
