// The font dialog: family, style and size lists, a typed size, emphasis check boxes and a
// preview in the chosen font; OK writes the choice back into the caller's FONTDLG.
#include "dialogs/font_dialog/font_dialog.h"

#include "dialogs/dialog_create.h"
#include "dialogs/dialog_state.h"
#include "dialogs/font_dialog/font_choice.h"
#include "dialogs/font_dialog/font_preview.h"
#include "dialogs/placement.h"
#include "gpi/color_table.h"
#include "pm/pmbutton.h"
#include "pm/pmdlg.h"
#include "pm/pmentry.h"
#include "pm/pmgpi.h"
#include "pm/pmlistbox.h"
#include "pm/pmstatic.h"
#include "text/ascii.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

namespace pm::dialogs {

namespace {

using fonts::FontAttr;

// Runs the font dialog from a fixed template, keeping one FontChoice in step with its controls.
// open_font_dialog creates the window, and WM_INITDLG attaches a FontDialogState and fills the
// items. From then on WM_CONTROL changes the choice and the preview, and WM_COMMAND ends the
// dialog, writing the choice back on OK. The state refers to the caller's record, family list and
// registry without copying them, so all three must outlive the window, which is still open when
// open_font_dialog returns.
constexpr ULONG kVis = WS_VISIBLE;
// Each tab stop starts a group of its own, so an arrow key that an item leaves to the dialog does
// not move the focus to a neighbour.
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr ULONG kLabel = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_TOP | DT_MNEMONIC;

// The order here is z-order and so tab order. Positions are dialog units counted from the lower
// left: the family list ends at 74 + 82 = 156, just below its label at 158.
const DLGITEM kItems[] = {
    {WC_STATIC, 220, "~Name:", 6, 158, 60, 8, kLabel},
    {WC_LISTBOX, kFamilyList, nullptr, 6, 74, 120, 82, kTab},
    {WC_STATIC, 221, "St~yle:", 132, 158, 60, 8, kLabel},
    {WC_LISTBOX, kStyleList, nullptr, 132, 118, 70, 38, kTab},
    {WC_STATIC, 222, "~Size:", 208, 158, 46, 8, kLabel},
    {WC_ENTRYFIELD, kSizeEntry, "", 209, 146, 44, 9, kTab | ES_LEFT | ES_MARGIN},
    {WC_LISTBOX, kSizeList, nullptr, 208, 74, 46, 68, kTab},
    {WC_STATIC, 205, "Emphasis", 132, 74, 70, 42, kVis | WS_GROUP | SS_GROUPBOX},
    {WC_BUTTON, kUnderscoreBox, "~Underscore", 137, 96, 62, 10, kTab | BS_AUTOCHECKBOX},
    {WC_BUTTON, kStrikeoutBox, "S~trikeout", 137, 86, 62, 10, kTab | BS_AUTOCHECKBOX},
    {WC_BUTTON, kOutlineBox, "~Outline", 137, 76, 62, 10, kTab | BS_AUTOCHECKBOX},
    {WC_STATIC, 209, "Sample", 6, 24, 248, 46, kVis | WS_GROUP | SS_GROUPBOX},
    {kFontPreviewClass, kPreview, "", 10, 27, 240, 34, kVis | WS_GROUP},
    {WC_BUTTON, DID_OK, "~OK", 6, 4, 50, 14, kTab | BS_PUSHBUTTON | BS_DEFAULT},
    {WC_BUTTON, DID_CANCEL, "~Cancel", 60, 4, 50, 14, kTab | BS_PUSHBUTTON},
    {WC_BUTTON, kHelpButton, "~Help", 114, 4, 50, 14, kTab | BS_PUSHBUTTON | BS_HELP},
};
// WS_VISIBLE is left out on purpose: create_dialog then leaves the window hidden, and
// open_font_dialog can place it before showing it.
const DLGTEMPLATE kTemplate{0,
                            "Font",
                            FS_DLGBORDER | FS_SCREENALIGN,
                            FCF_TITLEBAR | FCF_SYSMENU,
                            0,
                            0,
                            260,
                            170,
                            kItems,
                            std::size(kItems)};

constexpr const char* kDefaultPreview = "abcdABCD 0123";

struct Emphasis {
    USHORT box;
    FontAttr attr;
};
constexpr Emphasis kEmphasisBoxes[] = {
    {kUnderscoreBox, FontAttr::Underscore},
    {kStrikeoutBox, FontAttr::Strikeout},
    {kOutlineBox, FontAttr::Outline},
};

// What WM_INITDLG is handed: the caller's record and what to offer.
struct Setup {
    // The Setup itself is needed only while WM_INITDLG runs; what it points to is used until the
    // dialog is gone.
    FONTDLG* fd;
    const std::vector<std::string>* families;
    fonts::FontRegistry* registry;
};

struct FontDialogState : DialogData {
    explicit FontDialogState(const Setup& s)
        : fd(*s.fd), families(*s.families), registry(*s.registry) {}

    FONTDLG& fd;
    const std::vector<std::string>& families;
    fonts::FontRegistry& registry;
    // The choice is what counts; the items only display it, and OK writes it without asking them.
    FontChoice choice;
    // In the size list's order, so that a list index is also an index here.
    std::vector<int> sizes;
    bool filling = false; // the dialog sets its items itself: their notifications are its own
};

// The caller's colours are indexes of PM's default colour table (CLR_BLACK, CLR_WHITE...); a
// record that leaves both zero, as a zeroed FONTDLG does, gets black on white.
LONG rgb_of(const FONTDLG& fd, gpi::ColorRole role) {
    // Only the pair counts as unset: one zero beside another colour is looked up as an index.
    const bool unset = fd.clrFore == 0 && fd.clrBack == 0;
    const LONG color = role == gpi::ColorRole::Foreground ? fd.clrFore : fd.clrBack;
    const LONG fallback = role == gpi::ColorRole::Foreground ? 0x000000 : 0xFFFFFF;
    if (unset)
        return fallback;
    const gpi::ColorTable defaults;
    // An index that the table cannot resolve gets the same black or white as an unset record.
    return LONG(defaults.resolve(color, role).value_or(gfx::Rgb(fallback)));
}

void set_rgb(HWND hwnd, ULONG id, LONG rgb) {
    ULONG value = static_cast<ULONG>(rgb);
    WinSetPresParam(hwnd, id, sizeof value, &value);
}

void insert_all(HWND list, const std::vector<std::string>& texts) {
    // Appending keeps the lists in the vectors' order, which the lookups by index in
    // on_list_select depend on.
    for (const std::string& t : texts)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t.c_str()));
}

// Negative when nothing is selected.
SHORT selection(HWND dlg, USHORT list) {
    return SHORT1FROMMR(
        WinSendDlgItemMsg(dlg, list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
}

std::string item_text(HWND dlg, USHORT list, SHORT index) {
    // Zeroed, so a query that fills in nothing yields an empty string; longer texts are cut to the
    // buffer.
    char text[256]{};
    WinSendDlgItemMsg(dlg, list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    return text;
}

// The list item that shows `text` (case-blind), selected; none when it is not there.
void select_text(HWND dlg, USHORT list, const std::string& text) {
    const SHORT found = SHORT1FROMMR(WinSendDlgItemMsg(
        dlg, list, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP(text.c_str())));
    // The hit is compared in full, so that an item merely beginning with the text, such as "10"
    // for "1", would not be selected.
    const bool whole = found >= 0 && text::equal_ignoring_case(item_text(dlg, list, found), text);
    WinSendDlgItemMsg(dlg, list, LM_SELECTITEM, MPFROMSHORT(whole ? found : LIT_NONE),
                      MPFROMLONG(whole ? TRUE : FALSE));
}

// The preview draws in the chosen font, as the text view would.
void show_preview(HWND dlg, const FontDialogState& s) {
    // The string must stay alive across the call below, whose length counts the closing zero.
    const std::string name_size = fonts::format_font_name_size(s.choice.font_spec());
    const HWND preview = WinWindowFromID(dlg, kPreview);
    WinSetPresParam(preview, PP_FONTNAMESIZE, ULONG(name_size.size() + 1),
                    const_cast<char*>(name_size.c_str()));
}

// Every item shows the choice; their notifications meanwhile are the dialog's own doing.
void show_choice(HWND dlg, FontDialogState& s) {
    s.filling = true;
    select_text(dlg, kFamilyList, s.choice.family);
    WinSendDlgItemMsg(dlg, kStyleList, LM_SELECTITEM, MPFROMSHORT(SHORT(s.choice.style_index())),
                      MPFROMLONG(TRUE));
    const std::string points = std::to_string(s.choice.points);
    WinSetDlgItemText(dlg, kSizeEntry, points.c_str());
    // A size that is not offered, say 13 with the default list, leaves this list without a
    // selection while the entry field still shows it.
    select_text(dlg, kSizeList, points);
    for (const Emphasis& e : kEmphasisBoxes)
        WinSendDlgItemMsg(dlg, e.box, BM_SETCHECK, MPFROMSHORT(has(s.choice.attrs, e.attr) ? 1 : 0),
                          nullptr);
    s.filling = false;
    show_preview(dlg, s);
}

void fill_lists(HWND dlg, FontDialogState& s) {
    insert_all(WinWindowFromID(dlg, kFamilyList), s.families);
    insert_all(WinWindowFromID(dlg, kStyleList), {std::begin(kStyleNames), std::end(kStyleNames)});
    s.sizes = offered_sizes(s.fd);
    std::vector<std::string> sizes;
    for (int points : s.sizes)
        sizes.push_back(std::to_string(points));
    insert_all(WinWindowFromID(dlg, kSizeList), sizes);
}

MRESULT on_init(HWND dlg, const Setup* setup) {
    // Present already: create_dialog turns the frame into a dialog before it sends WM_INITDLG.
    DialogState* ds = dialog_state(dlg);
    auto state = std::make_unique<FontDialogState>(*setup);
    // Taken before the move; it stays valid because only the ownership passes to the dialog.
    FontDialogState& s = *state;
    ds->data = std::move(state);
    if (s.fd.pszTitle)
        WinSetWindowText(dlg, s.fd.pszTitle);
    // The button is hidden, not destroyed, and a hidden item is no tab stop.
    if (!(s.fd.fl & FNTS_HELPBUTTON))
        WinShowWindow(WinWindowFromID(dlg, kHelpButton), FALSE);
    const HWND preview = WinWindowFromID(dlg, kPreview);
    WinSetWindowText(preview, s.fd.pszPreview ? s.fd.pszPreview : kDefaultPreview);
    set_rgb(preview, PP_FOREGROUNDCOLOR, rgb_of(s.fd, gpi::ColorRole::Foreground));
    set_rgb(preview, PP_BACKGROUNDCOLOR, rgb_of(s.fd, gpi::ColorRole::Background));
    s.choice = initial_choice(s.fd, s.registry);
    // The lists must be filled before show_choice, which selects by searching them.
    fill_lists(dlg, s);
    show_choice(dlg, s);
    // FALSE says that no focus was set, so create_dialog gives it to the first tab stop, the
    // family list.
    return MRFROMLONG(FALSE);
}

// A typed size counts once it is a whole number of points in range.
void on_size_typed(HWND dlg, FontDialogState& s) {
    char text[8]{};
    WinQueryDlgItemText(dlg, kSizeEntry, sizeof text, text);
    int points = 0;
    const std::string_view typed(text);
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), points);
    // The number must use up the whole text: "12a" stops early and an empty field is an error.
    // Both leave the last good size in place while the user types on.
    if (error != std::errc{} || end != typed.data() + typed.size() || points < fonts::kMinPoints ||
        points > fonts::kMaxPoints)
        return;
    s.choice.points = points;
    // Only the list follows here. show_choice would also rewrite the entry field that the user is
    // typing in.
    s.filling = true;
    select_text(dlg, kSizeList, typed.data());
    s.filling = false;
    show_preview(dlg, s);
}

void on_list_select(HWND dlg, FontDialogState& s, USHORT list) {
    const SHORT index = selection(dlg, list);
    // Without a selection the choice stays as it is.
    if (index < 0)
        return;
    if (list == kFamilyList)
        s.choice.family = item_text(dlg, list, index);
    else if (list == kStyleList)
        s.choice.set_style(index);
    else if (list == kSizeList && std::size_t(index) < s.sizes.size())
        s.choice.points = s.sizes[std::size_t(index)];
    // Refreshes the other items as well: a size picked in the list also appears in the entry
    // field.
    show_choice(dlg, s);
}

bool is_list(USHORT id) {
    return id == kFamilyList || id == kStyleList || id == kSizeList;
}

MRESULT on_control(HWND dlg, MPARAM mp1) {
    FontDialogState* s = dialog_data_as<FontDialogState>(dlg);
    // There is no state yet while the items are being created, though the dialog's procedure is
    // already in place to receive their notifications.
    if (!s || s->filling)
        return nullptr;
    const auto id = static_cast<USHORT>(SHORT1FROMMP(mp1));
    const auto code = static_cast<USHORT>(SHORT2FROMMP(mp1));
    // Each test pairs the code with an id, since the meaning of a notification code depends on the
    // kind of control that sent it.
    if (id == kSizeEntry && code == EN_CHANGE)
        on_size_typed(dlg, *s);
    else if (is_list(id) && code == LN_SELECT)
        on_list_select(dlg, *s, id);
    else if (is_list(id) && code == LN_ENTER)
        // Enter in a list, or a double click on an item, takes the font as OK does.
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    for (const Emphasis& e : kEmphasisBoxes)
        if (id == e.box && code == BN_CLICKED) {
            // The boxes are BS_AUTOCHECKBOX and toggle themselves, so the new state is read from
            // the box, not worked out here.
            s->choice.set_emphasis(
                e.attr, WinSendDlgItemMsg(dlg, e.box, BM_QUERYCHECK, nullptr, nullptr) != nullptr);
            show_preview(dlg, *s);
        }
    return nullptr;
}

// Any command but DID_OK cancels. Esc and a close request arrive here too, as the DID_CANCEL that
// WinDefDlgProc posts. The record is completed before the dismissal, so whoever waits for the
// dialog's end finds it filled in.
MRESULT on_command(HWND dlg, MPARAM mp1) {
    FontDialogState* s = dialog_data_as<FontDialogState>(dlg);
    const auto id = static_cast<USHORT>(SHORT1FROMMP(mp1));
    if (s && id == DID_OK)
        write_choice(s->fd, s->choice, s->registry);
    else if (s)
        s->fd.lReturn = DID_CANCEL;
    WinDismissDlg(dlg, id == DID_OK ? DID_OK : DID_CANCEL);
    return nullptr;
}

// WM_COMMAND is not passed on, since WinDefDlgProc would dismiss the dialog without touching the
// caller's record.
MRESULT EXPENTRY font_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return on_init(hwnd, static_cast<const Setup*>(mp2));
    case WM_CONTROL: return on_control(hwnd, mp1);
    case WM_COMMAND: return on_command(hwnd, mp1);
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// The dialog at its place: centred over its owner, or at the caller's x and y with
// FNTS_CENTER off and a place given; on the screen in any case.
void place(HWND dlg, HWND owner, const FONTDLG& fd) {
    SWP swp{};
    // The frame's real size in pixels is needed, as the template gives only the inside in dialog
    // units.
    WinQueryWindowPos(dlg, &swp);
    // A place of 0, 0 counts as none and centres the dialog, while 0, 50 is used as given.
    const bool given = !(fd.fl & FNTS_CENTER) && (fd.x || fd.y);
    move_to(dlg, given ? kept_on_screen({fd.x, fd.y}, swp.cx, swp.cy)
                       : centred_over(owner, swp.cx, swp.cy));
}

} // namespace

HWND open_font_dialog(HWND parent, HWND owner, FONTDLG& fd,
                      const std::vector<std::string>& families, fonts::FontRegistry& registry,
                      WindowRole role) {
    // Cleared so that a record used before does not still carry its old DID_OK; it stays 0 if the
    // dialog cannot be made.
    fd.lReturn = 0;
    // A local is enough, because create_dialog sends WM_INITDLG before it returns.
    Setup setup{&fd, &families, &registry};
    const HWND dlg =
        create_dialog(parent, owner, font_dialog_proc, NULLHANDLE, kTemplate, &setup, role);
    if (!dlg)
        return NULLHANDLE;
    // Moved while still hidden, so the dialog first appears at its final place.
    place(dlg, owner, fd);
    WinShowWindow(dlg, TRUE);
    return dlg;
}

} // namespace pm::dialogs
