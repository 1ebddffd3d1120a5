// The contents', the index's and the search's list: a list box below the buttons (and the input
// row), holding the navigator's targets; its selection is the navigator's focus, its Enter and
// double click follow the line.
#include "help/help_window.h"
#include "pm/pmlistbox.h"
#include "pm/pmwin.h"

#include <algorithm>
#include <string>

namespace pm::help {

namespace {

bool is_list_view(View v) {
    return v != View::Panel;
}

// A contents line is indented by its level, as the tree it comes from.
std::string line_of(const Target& t) {
    return std::string(static_cast<std::size_t>(t.depth) * 4, ' ') + t.label;
}

void fill(HWND list, const std::vector<Target>& targets) {
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    for (const Target& t : targets) {
        const std::string line = line_of(t);
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line.c_str()));
    }
}

int selected(HWND list) {
    return SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
}

} // namespace

HWND list_window(HWND client) {
    return WinWindowFromID(client, kListId);
}

void create_list(HWND client) {
    WinCreateWindow(client, WC_LISTBOX, "", LS_NOADJUSTPOS, 0, 0, 0, 0, client, HWND_TOP, kListId,
                    nullptr, nullptr);
}

void update_list(HWND client, HelpWindow& w) {
    const HWND list = list_window(client);
    const std::vector<Target>& targets = w.nav.targets();
    const bool shown = is_list_view(w.nav.place().view) && !targets.empty();
    if (shown) {
        RECTL all{};
        WinQueryWindowRect(client, &all);
        const LONG top = body_top(client, w);
        WinSetWindowPos(list, NULLHANDLE, kMargin, kMargin,
                        std::max<LONG>(0, all.xRight - 2 * kMargin),
                        std::max<LONG>(0, top - 2 * kMargin), SWP_MOVE | SWP_SIZE);
        std::vector<std::string> lines;
        for (const Target& t : targets)
            lines.push_back(line_of(t));
        if (lines != w.listed) {
            fill(list, targets);
            w.listed = std::move(lines);
        }
        if (w.nav.focus() >= 0 && selected(list) != w.nav.focus())
            WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(w.nav.focus())),
                       MPFROMLONG(TRUE));
    }
    WinShowWindow(list, shown ? TRUE : FALSE);
}

void on_list_notify(HWND client, HelpWindow& w, USHORT code) {
    const int line = selected(list_window(client));
    if (line < 0 || line >= static_cast<int>(w.nav.targets().size()))
        return;
    if (code == LN_SELECT && line != w.nav.focus()) {
        w.nav.set_focus(line);
        return;
    }
    if (code != LN_ENTER)
        return;
    w.nav.set_focus(line);
    if (w.nav.follow_focus())
        refresh(client, w, true);
}

} // namespace pm::help
