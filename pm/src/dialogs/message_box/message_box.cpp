// WinMessageBox: a dialog made at run time from the text, the title and the style's buttons
// and icon, sized to its text, centred over its owner and run modally.
#include "core/api.h"

#include "controls/frame/frame_layout.h"
#include "dialogs/dialog_create.h"
#include "dialogs/dialog_state.h"
#include "dialogs/message_box/message_icon.h"
#include "dialogs/placement.h"
#include "fonts/font_name_size.h"
#include "pm/pmbutton.h"
#include "pm/pmdlg.h"
#include "pm/pmgpi.h"
#include "pm/pmstatic.h"
#include "windraw/spaces.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace pm;
using namespace pm::dialogs;

namespace {

// Builds a message box in stages and returns the id of the button that ended it. WinMessageBox
// picks a button set, creates an empty dialog, then has the text measured in that dialog's font
// before items are added and the frame is sized and centred. Only then is the box shown and run
// modally. The window procedure reads a BoxInfo that lives on WinMessageBox's stack, so the box
// must be destroyed before that call returns.
constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr LONG kMargin = 10;
constexpr LONG kButtonGap = 8;
constexpr LONG kMinButtonWidth = 72;
// Text is broken into lines about this many average characters wide.
constexpr LONG kLineChars = 50;

struct ButtonSet {
    ULONG style;
    std::vector<USHORT> ids; // MBID_ values, left to right
};
// Shared by every call, so callers copy the ids before adding to them. No set is empty, which the
// layout relies on when it counts gaps and picks a default.
const ButtonSet kButtonSets[] = {
    {MB_OK, {MBID_OK}},
    {MB_OKCANCEL, {MBID_OK, MBID_CANCEL}},
    {MB_RETRYCANCEL, {MBID_RETRY, MBID_CANCEL}},
    {MB_ABORTRETRYIGNORE, {MBID_ABORT, MBID_RETRY, MBID_IGNORE}},
    {MB_YESNO, {MBID_YES, MBID_NO}},
    {MB_YESNOCANCEL, {MBID_YES, MBID_NO, MBID_CANCEL}},
    {MB_CANCEL, {MBID_CANCEL}},
    {MB_ENTER, {MBID_ENTER}},
    {MB_ENTERCANCEL, {MBID_ENTER, MBID_CANCEL}},
};

PCSZ button_text(USHORT mbid) {
    switch (mbid) {
    case MBID_OK: return "~OK";
    case MBID_CANCEL: return "~Cancel";
    case MBID_ABORT: return "~Abort";
    case MBID_RETRY: return "~Retry";
    case MBID_IGNORE: return "~Ignore";
    case MBID_YES: return "~Yes";
    case MBID_NO: return "~No";
    case MBID_ENTER: return "~Enter";
    default: return "~Help";
    }
}

// What the box's procedure needs to know while it runs: the dialog's own data, as every dialog
// of pm keeps it, so that QWL_USER stays the program's.
struct BoxInfo : DialogData {
    BoxInfo(USHORT escape, bool can_move) : escape_result(escape), moveable(can_move) {}
    USHORT escape_result = 0; // what Esc and the close request give; 0: they do nothing
    bool moveable = false;
};

// Esc means Cancel where there is one, and the only button of a one-button box.
USHORT escape_result_of(const std::vector<USHORT>& ids) {
    // OK alone gives OK, Retry and Cancel give Cancel, and Yes and No give 0, so Esc leaves that
    // question open.
    if (std::find(ids.begin(), ids.end(), MBID_CANCEL) != ids.end())
        return MBID_CANCEL;
    return ids.size() == 1 ? ids.front() : 0;
}

MRESULT on_command(HWND box, MPARAM mp1, MPARAM mp2) {
    const BoxInfo* info = dialog_data_as<BoxInfo>(box);
    if (SHORT1FROMMP(mp2) == CMDSRC_PUSHBUTTON)
        WinDismissDlg(box, static_cast<USHORT>(SHORT1FROMMP(mp1)));
    else if (info && info->escape_result)
        WinDismissDlg(box, info->escape_result);
    return nullptr;
}

MRESULT on_init(HWND box, const BoxInfo* info) {
    if (DialogState* ds = dialog_state(box); ds && info)
        ds->data = std::make_unique<BoxInfo>(*info);
    return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY message_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return on_init(hwnd, static_cast<const BoxInfo*>(PVOIDFROMMP(mp2)));
    case WM_COMMAND: return on_command(hwnd, mp1, mp2);
    case WM_TRACKFRAME: {
        const BoxInfo* info = dialog_data_as<BoxInfo>(hwnd);
        if (!info || !info->moveable)
            return MRFROMLONG(FALSE);
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// The text's measures in the box's font.
struct TextBlock {
    LONG width = 0;
    LONG height = 0;
};
struct Measures {
    TextBlock text;
    LONG line_height = 0;
    LONG button_width = 0; // every button is as wide as the widest needs
    LONG button_height = 0;
    LONG title_width = 0;
};

LONG text_width(HPS hps, std::string_view s) {
    // An oversized rectangle, so that the extent is not limited by it; DT_MNEMONIC keeps the tilde
    // out of the width.
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(hps, LONG(s.size()), s.data(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
    return r.xRight - r.xLeft;
}

// Lines as the static control breaks them (WinDrawText's DT_WORDBREAK), so that what is
// measured here is what the text item draws.
TextBlock wrapped_text(HPS hps, std::string_view text, LONG width, LONG line_height) {
    TextBlock block;
    // Each pass measures one line and drops the characters it used, so three lines of height 16
    // give 48. Empty text gives a block of zero size.
    while (!text.empty()) {
        RECTL r{0, 0, width, 0x7FFF};
        const LONG used = WinDrawText(hps, LONG(text.size()), text.data(), &r, 0, 0,
                                      DT_WORDBREAK | DT_QUERYEXTENT);
        block.width = std::max(block.width, r.xRight - r.xLeft);
        block.height += line_height;
        // Without progress the loop would never end; the line just measured still counts.
        if (used <= 0)
            break;
        text.remove_prefix(std::size_t(used));
    }
    return block;
}

Measures measure(HWND box, std::string_view text, std::string_view title,
                 const std::vector<USHORT>& ids) {
    const WindowSpace space(box);
    const HPS hps = space.hps();
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    Measures m;
    m.line_height = std::max<LONG>(fm.lMaxBaselineExt, 1);
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG wrap = std::clamp<LONG>(fm.lAveCharWidth * kLineChars, 100, screen / 2);
    m.text = wrapped_text(hps, text, wrap, m.line_height);
    for (USHORT id : ids)
        m.button_width = std::max(m.button_width, text_width(hps, button_text(id)) + 2 * kMargin);
    m.button_width = std::max(m.button_width, kMinButtonWidth);
    m.button_height = m.line_height + 10;
    m.title_width = text_width(hps, title);
    return m;
}

HWND add_item(HWND box, PCSZ cls, USHORT id, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
              LONG cy) {
    // HWND_BOTTOM puts each item behind its earlier siblings, so creation order is also the tab
    // order.
    return WinCreateWindow(box, cls, text, WS_VISIBLE | style, x, y, cx, cy, box, HWND_BOTTOM, id,
                           nullptr, nullptr);
}

// A box speaks in the system's voice: a font its owner was given (a text view's, say) would
// otherwise reach its title, text and buttons by inheritance.
void use_system_font(HWND box) {
    const std::string name_size = fonts::format_font_name_size(fonts::system_font_spec());
    WinSetPresParam(box, PP_FONTNAMESIZE, ULONG(name_size.size() + 1),
                    const_cast<char*>(name_size.c_str()));
}

// Lays the items out and returns the button that starts with the focus.
HWND build(HWND box, ULONG style, PCSZ text, PCSZ title, const std::vector<USHORT>& ids,
           HWND owner) {
    use_system_font(box);
    const Measures m = measure(box, text, title, ids);
    const controls::FrameMetrics fm = controls::frame_metrics(kFrameFlags);
    const ULONG icon = message_icon_style(style & 0x00F0);
    const LONG icon_room = icon ? kMessageIconSize + kMargin : 0;
    const LONG buttons_width =
        LONG(ids.size()) * m.button_width + LONG(ids.size() - 1) * kButtonGap;
    // The text is wrapped within half the screen; a long title is cut rather than let the box
    // grow past the screen.
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG inner_width =
        std::min(std::max({icon_room + m.text.width, buttons_width, m.title_width + 40}),
                 std::max(screen - 2 * fm.border - 2 * kMargin, buttons_width));
    const LONG body_height = std::max(m.text.height, icon ? kMessageIconSize : 0);
    const LONG cx = 2 * fm.border + 2 * kMargin + inner_width;
    const LONG cy = 2 * fm.border + fm.title_height + 3 * kMargin + m.button_height + body_height;

    const LONG left = fm.border + kMargin;
    const LONG body_top = fm.border + 2 * kMargin + m.button_height + body_height;
    if (icon)
        add_item(box, kMessageIconClass, 0, nullptr, icon, left, body_top - kMessageIconSize,
                 kMessageIconSize, kMessageIconSize);
    add_item(box, WC_STATIC, 0, text, SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, left + icon_room,
             body_top - m.text.height, m.text.width + 1, m.text.height);

    const std::size_t default_index = std::min<std::size_t>((style >> 8) & 0x3, ids.size() - 1);
    HWND first_focus = NULLHANDLE;
    LONG x = (cx - buttons_width) / 2;
    for (std::size_t i = 0; i < ids.size(); ++i, x += m.button_width + kButtonGap) {
        const ULONG kind =
            (i == default_index ? BS_DEFAULT : 0) | (ids[i] == MBID_HELP ? BS_HELP : 0);
        const ULONG group = i == 0 ? WS_GROUP : 0;
        const HWND b = add_item(box, WC_BUTTON, ids[i], button_text(ids[i]),
                                BS_PUSHBUTTON | kind | group | WS_TABSTOP, x, fm.border + kMargin,
                                m.button_width, m.button_height);
        if (i == default_index)
            first_focus = b;
    }
    WinSetWindowPos(box, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE);
    move_to(box, centred_over(owner, cx, cy));
    return first_focus;
}

const ButtonSet* buttons_of(ULONG style) {
    for (const ButtonSet& set : kButtonSets)
        if (set.style == (style & 0xF))
            return &set;
    return nullptr;
}

} // namespace

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
    if (!api::core())
        return MBID_ERROR;
    const ButtonSet* set = buttons_of(flStyle);
    // Style values absent from the table are refused before any window is made.
    if (!set)
        return api::fail(PMERR_INVALID_PARAMETER, ULONG{MBID_ERROR});
    std::vector<USHORT> ids = set->ids;
    if (flStyle & MB_HELP)
        ids.push_back(MBID_HELP);
    const HWND owner = hwndOwner == HWND_DESKTOP ? NULLHANDLE : hwndOwner;
    const PCSZ title = pszCaption ? pszCaption : "Error";
    // Uses the set's own ids, without Help, so a box with OK and Help still closes on Esc.
    BoxInfo info{escape_result_of(set->ids), (flStyle & MB_MOVEABLE) != 0};
    // Size and items are left out because both depend on measurements that need the window; build
    // supplies them.
    const DLGTEMPLATE dlgt{
        static_cast<USHORT>(idWindow), title, FS_DLGBORDER, kFrameFlags, 0, 0, 0, 0, nullptr, 0};
    const HWND box = create_dialog(hwndParent ? hwndParent : HWND_DESKTOP, owner, message_box_proc,
                                   NULLHANDLE, dlgt, &info, WindowRole::ModalDialog);
    if (!box)
        return MBID_ERROR;
    const HWND focus = build(box, flStyle, pszText ? pszText : "", title, ids, owner);
    WinShowWindow(box, TRUE);
    WinSetFocus(HWND_DESKTOP, focus);
    const ULONG result = WinProcessDlg(box);
    WinDestroyWindow(box);
    return result;
}
