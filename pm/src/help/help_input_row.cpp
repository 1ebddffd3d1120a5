// The index's and the search's input row: a label and an entry field below the buttons, shown
// in those two views only. What is typed reaches the navigator through EN_CHANGE; the field's
// own selection is what makes typing replace a search kept from before.
#include "help/help_window.h"
#include "look/look.h"
#include "pm/pmentry.h"
#include "pm/pmstatic.h"
#include "windraw/spaces.h"

#include <algorithm>
#include <string>

namespace pm::help {

namespace {

constexpr PCSZ kIndexLabel = "Type the start of a word:";
constexpr PCSZ kSearchLabel = "Search all panels for:";
// What the search field takes: far more than words to look for need.
constexpr SHORT kFieldLimit = 255;

bool typing_view(View v) {
    return v == View::Index || v == View::Search;
}

HWND label_window(HWND client) {
    return WinWindowFromID(client, kInputLabelId);
}

bool is_key_down(MPARAM mp1, MPARAM mp2, USHORT vk) {
    const USHORT fs = CHARMSG_FS(mp1);
    return !(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == vk;
}

// The keys that mean the window, not the text: Alt+Left and Alt+Right go back and forward,
// and Backspace in an empty field goes back, as in the other views.
bool belongs_to_window(HWND field, MPARAM mp1, MPARAM mp2) {
    const bool alt = (CHARMSG_FS(mp1) & KC_ALT) != 0;
    return (alt && (is_key_down(mp1, mp2, VK_LEFT) || is_key_down(mp1, mp2, VK_RIGHT))) ||
           (is_key_down(mp1, mp2, VK_BACKSPACE) && WinQueryWindowTextLength(field) == 0);
}

MRESULT EXPENTRY input_field_proc(HWND field, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND client = WinQueryWindow(field, QW_OWNER);
    HelpWindow* w = help_window(client);
    if (!w || !w->field_proc)
        return WinDefWindowProc(field, msg, mp1, mp2);
    if (msg == WM_CHAR && belongs_to_window(field, mp1, mp2))
        return help_on_char(client, *w, mp1, mp2);
    return w->field_proc(field, msg, mp1, mp2);
}

std::string field_text(HWND field) {
    std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(field)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        WinQueryWindowText(field, static_cast<LONG>(text.size()), text.data())));
    return text;
}

void set_field_text(HWND field, const std::string& text, bool select_all) {
    WinSetWindowText(field, text.c_str());
    const auto end = static_cast<SHORT>(text.size());
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(select_all ? 0 : end, end), nullptr);
}

} // namespace

HWND input_field(HWND client) {
    return WinWindowFromID(client, kInputFieldId);
}

void create_input_row(HWND client, HelpWindow& w) {
    const HWND label =
        WinCreateWindow(client, WC_STATIC, kIndexLabel, SS_TEXT | DT_LEFT | DT_VCENTER, 0, 0, 0, 0,
                        client, HWND_TOP, kInputLabelId, nullptr, nullptr);
    // The label stands on the client's paper, not on a dialog's face.
    LONG paper = look::kWindow;
    WinSetPresParam(label, PP_BACKGROUNDCOLOR, sizeof paper, &paper);
    const HWND field =
        WinCreateWindow(client, WC_ENTRYFIELD, "", ES_LEFT | ES_MARGIN | ES_AUTOSCROLL, 0, 0, 0, 0,
                        client, HWND_TOP, kInputFieldId, nullptr, nullptr);
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(kFieldLimit), nullptr);
    w.field_proc = WinSubclassWindow(field, input_field_proc);
}

void layout_input_row(HWND client, HelpWindow& w) {
    RECTL all{};
    WinQueryWindowRect(client, &all);
    const WindowSpace space(label_window(client));
    FONTMETRICS fm{};
    GpiQueryFontMetrics(space.hps(), sizeof fm, &fm);
    LONG label_width = 0;
    for (const PCSZ label : {kIndexLabel, kSearchLabel}) {
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(space.hps(), static_cast<LONG>(std::char_traits<char>::length(label)),
                        label, TXTBOX_COUNT, box);
        label_width = std::max(label_width, box[TXTBOX_CONCAT].x);
    }
    const LONG gap = std::max<LONG>(2, fm.lAveCharWidth / 2);
    // The field's margin and border take a few pixels above and below its text.
    const LONG height = fm.lMaxBaselineExt + 8;
    w.input_row_height = static_cast<int>(height + 2 * gap);
    const LONG y = all.yTop - w.toolbar_height - gap - height;
    const LONG x = kMargin;
    WinSetWindowPos(label_window(client), NULLHANDLE, x, y, label_width, height,
                    SWP_MOVE | SWP_SIZE);
    const LONG field_x = x + label_width + 2 * gap;
    WinSetWindowPos(input_field(client), NULLHANDLE, field_x, y,
                    std::max<LONG>(0, all.xRight - kMargin - field_x), height, SWP_MOVE | SWP_SIZE);
}

void update_input_row(HWND client, HelpWindow& w) {
    const View view = w.nav.place().view;
    const bool shown = typing_view(view);
    const HWND field = input_field(client);
    if (shown && view != w.row_view) {
        WinSetWindowText(label_window(client), view == View::Index ? kIndexLabel : kSearchLabel);
        // The index starts afresh; a search kept from before is selected, so that typing
        // replaces it and Backspace erases it whole.
        set_field_text(field, view == View::Index ? w.nav.prefix() : w.nav.query(),
                       view == View::Search);
    }
    w.row_view = view;
    WinShowWindow(label_window(client), shown ? TRUE : FALSE);
    WinShowWindow(field, shown ? TRUE : FALSE);
}

void on_input_changed(HWND client, HelpWindow& w) {
    const HWND field = input_field(client);
    const std::string text = field_text(field);
    const View view = w.nav.place().view;
    if (view == View::Search) {
        w.nav.set_query(text);
    } else if (view == View::Index && !w.nav.set_prefix(text)) {
        // A letter that no term continues with is not taken.
        set_field_text(field, w.nav.prefix(), false);
        return;
    }
    refresh(client, w, false);
}

} // namespace pm::help
