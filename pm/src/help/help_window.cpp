// The help window's frame and client: making, placing and closing it, and moving through it.
#include "help/help_window.h"

#include "help/help_instance.h"
#include "pm/pmentry.h"
#include "pm/pmframe.h"
#include "pm/pmhelp.h"
#include "pm/pmscroll.h"
#include "pm/pmshl.h"
#include "pm/pmwin.h"

#include <algorithm>
#include <memory>
#include <string>

namespace pm::help {

namespace {

constexpr ULONG kFrameFlags =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_VERTSCROLL;

HWND client_of(HWND frame) {
    return WinWindowFromID(frame, FID_CLIENT);
}

// First use: right of the screen's middle, tall enough for a page of text.
void place_by_default(HWND frame) {
    // PM counts y from the bottom, so the window sits 20 pixels above the lower edge. A screen
    // 1024 wide gives cx 560 and x 1024 - 560 - 20 = 444; one 500 wide gives cx 500 and x 0.
    const LONG cx = std::min<LONG>(560, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    const LONG cy = std::min<LONG>(520, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    const LONG x = std::max<LONG>(0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx - 20);
    WinSetWindowPos(frame, NULLHANDLE, x, 20, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

HWND make_help_window(HWND instance_window, HelpInstance& instance) {
    ULONG flags = kFrameFlags;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kHelpClientClass,
                                          instance.window_title.c_str(), 0, NULLHANDLE, 0, &client);
    if (frame == NULLHANDLE || client == NULLHANDLE)
        return NULLHANDLE;
    // The buttons paint themselves; the client's painting leaves them alone.
    WinSetWindowBits(client, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    // Until this line the client has no state, so messages sent during creation reach
    // help_client_proc with a null w. State comes before the child controls because the input row
    // is built on it, and both come before placing, whose WM_SIZE lays the controls out.
    set_control_state(client, std::make_unique<HelpWindow>(instance_window, instance.library));
    create_toolbar(client);
    create_input_row(client, *help_window(client));
    create_list(client);
    // The handle is kept because attach_frame_bar can move the bar off the frame, where a lookup
    // by id among the frame's children would no longer find it.
    help_window(client)->frame_bar = WinWindowFromID(frame, FID_VERTSCROLL);
    if (!WinRestoreWindowPos(kPlacementApp, instance.library_name.c_str(), frame))
        place_by_default(frame);
    return frame;
}

void update_title(HWND client, HelpWindow& w) {
    const HelpInstance* instance = help_instance(w.instance);
    std::string title = instance->window_title;
    // With panel ids on, panel 12 under the title "Help" reads "Help - 12"; list views show the
    // plain title.
    if (instance->show_panel_id && w.nav.place().view == View::Panel)
        title += " - " + std::to_string(w.nav.place().panel);
    WinSetWindowText(WinQueryWindow(client, QW_PARENT), title.c_str());
}

// The largest scroll offset in pixels: 900 pixels of content in a body of 400 give 500. Content
// that fits gives 0, as does a list view, whose content_height is 0.
int last_scroll(HWND client, HelpWindow& w) {
    return std::max(0, content_height(client, w) - std::max(1, body_top(client, w)));
}

bool frame_bar_attached(HWND client, const HelpWindow& w) {
    return WinQueryWindow(w.frame_bar, QW_PARENT) == WinQueryWindow(client, QW_PARENT);
}

// One scroll bar beside the body: the frame's for a panel, the list box's own in a list view.
// The frame's is taken off the frame and put back, as a frame control is removed in PM, and the
// frame formats itself again (which sizes the client and so lays the view out once more).
void attach_frame_bar(HWND client, HelpWindow& w) {
    const bool wanted = w.nav.place().view == View::Panel;
    // Returning when the bar is already where it belongs also ends the nesting: the WM_UPDATEFRAME
    // below can size the client, whose on_size calls refresh and so comes back here, by then with
    // the parent changed.
    if (w.frame_bar == NULLHANDLE || wanted == frame_bar_attached(client, w))
        return;
    const HWND frame = WinQueryWindow(client, QW_PARENT);
    WinSetParent(w.frame_bar, wanted ? frame : HWND_OBJECT, FALSE);
    WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_VERTSCROLL), nullptr);
}

void update_scroll_bar(HWND client, HelpWindow& w) {
    const HWND bar = w.frame_bar;
    const int visible = std::max(1, body_top(client, w));
    const int total = content_height(client, w);
    const int last = last_scroll(client, w);
    const int unit = scroll_unit(client, w);
    // The clamp brings in offsets left too large by a smaller layout or a taller window, and those
    // that scroll_to and reveal_focus store unchecked.
    w.scroll = std::clamp(w.scroll, 0, last);
    // The bar works in steps of `unit` pixels because its values are 16-bit. Both divisions round
    // up so that the end stays reachable: a last offset of 40001 with unit 2 gives a range of 0 to
    // 20001.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<SHORT>((w.scroll + unit - 1) / unit)),
               MPFROM2SHORT(0, (last + unit - 1) / unit));
    // Taking at least `visible` as the total makes the thumb fill the bar when the content is
    // shorter than the body.
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible / unit, std::max(total, visible) / unit),
               nullptr);
}

// Scrolls just enough that the focused target is in view.
void reveal_focus(HWND client, HelpWindow& w) {
    // With a body of 400 and scroll 0, a link from 450 to 470 moves the scroll to 70. In a list
    // view the extent is 0, 0, so a leftover panel offset falls back to 0.
    if (w.nav.focus() < 0)
        return;
    const auto [top, bottom] = target_extent(client, w, w.nav.focus());
    const int visible = body_top(client, w);
    if (top < w.scroll)
        w.scroll = top;
    else if (bottom > w.scroll + visible)
        w.scroll = bottom - visible;
}

MRESULT on_close(HWND client, HelpWindow* w) {
    // With state, closing goes through dismiss_help, which saves the placement and clears the
    // instance's frame handle; a bare destroy would leave that handle stale.
    if (w)
        dismiss_help(w->instance);
    else
        WinDestroyWindow(WinQueryWindow(client, QW_PARENT));
    return nullptr;
}

// A bar off the frame is not destroyed with it.
MRESULT on_destroy(HWND client, HelpWindow* w) {
    if (w && w->frame_bar != NULLHANDLE && !frame_bar_attached(client, *w))
        WinDestroyWindow(w->frame_bar);
    return nullptr;
}

MRESULT on_size(HWND client, HelpWindow* w) {
    if (w) {
        // layout_toolbar sets the height that body_top subtracts, so it has to run before refresh
        // measures the body. Passing false keeps the reading position on a resize.
        layout_toolbar(client, *w);
        layout_input_row(client, *w);
        refresh(client, *w, false);
    }
    return nullptr;
}

MRESULT on_control(HWND client, HelpWindow* w, MPARAM mp1) {
    // WM_CONTROL packs the control's id in the low word of mp1 and the notification code in the
    // high word.
    const auto id = static_cast<USHORT>(SHORT1FROMMP(mp1));
    const auto code = static_cast<USHORT>(SHORT2FROMMP(mp1));
    if (w && id == kInputFieldId && code == EN_CHANGE)
        on_input_changed(client, *w);
    else if (w && id == kListId)
        on_list_notify(client, *w, code);
    return nullptr;
}

MRESULT on_command(HWND client, HelpWindow* w, MPARAM mp1) {
    if (const std::optional<Button> b = button_of(SHORT1FROMMP(mp1)); w && b)
        press_button(client, *w, *b);
    return nullptr;
}

MRESULT on_paint(HWND client, HelpWindow* w) {
    if (w) {
        paint_help(client, *w);
        return nullptr;
    }
    // The message still needs default processing without state, because an update region that is
    // not validated keeps producing WM_PAINT.
    return WinDefWindowProc(client, WM_PAINT, nullptr, nullptr);
}

} // namespace

HelpWindow* help_window(HWND client) {
    return control_state_as<HelpWindow>(client);
}

MRESULT EXPENTRY help_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HelpWindow* w = help_window(hwnd);
    switch (msg) {
    case WM_PAINT: return on_paint(hwnd, w);
    case WM_SIZE: return on_size(hwnd, w);
    case WM_CLOSE: return on_close(hwnd, w);
    case WM_DESTROY: return on_destroy(hwnd, w);
    case WM_COMMAND: return on_command(hwnd, w, mp1);
    case WM_CONTROL: return on_control(hwnd, w, mp1);
    case WM_CHAR: return w ? help_on_char(hwnd, *w, mp1, mp2) : nullptr;
    case WM_BUTTON1DOWN: return w ? help_on_click(hwnd, *w, mp1, Click::Single) : nullptr;
    case WM_BUTTON1DBLCLK: return w ? help_on_click(hwnd, *w, mp1, Click::Double) : nullptr;
    case WM_VSCROLL: return w ? help_on_vscroll(hwnd, *w, mp2) : nullptr;
    case WM_MOUSEWHEEL: return w ? help_on_wheel(hwnd, *w, mp2) : nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND keyboard_home(HWND client, const HelpWindow& w) {
    const View v = w.nav.place().view;
    return v == View::Index || v == View::Search ? input_field(client) : client;
}

int scroll_unit(HWND client, HelpWindow& w) {
    // Pixels per scroll bar step, rounded up so the range fits a positive SHORT: a last offset of
    // 32767 gives 1, and 32768 gives 2.
    return std::max(1, (last_scroll(client, w) + 0x7FFE) / 0x7FFF);
}

// Brings the whole window in line with the navigator; call it after a change of place. The order
// matters: attaching the bar may resize the client, the layout must match that width before the
// focus is revealed, and update_scroll_bar then clamps the result.
void refresh(HWND client, HelpWindow& w, bool to_top) {
    if (to_top)
        w.scroll = 0;
    attach_frame_bar(client, w);
    ensure_layout(client, w);
    reveal_focus(client, w);
    update_scroll_bar(client, w);
    update_title(client, w);
    update_toolbar(client, w);
    update_input_row(client, w);
    update_list(client, w);
    // Asked after update_list, which may just have hidden the list box. Focus moves from the
    // client, the input field or a hidden list; a visible list, a button or another program's
    // window keeps it.
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus == client || focus == input_field(client) ||
        (focus == list_window(client) && !WinIsWindowVisible(focus)))
        WinSetFocus(HWND_DESKTOP, keyboard_home(client, w));
    WinInvalidateRect(client, nullptr, FALSE);
}

void scroll_to(HWND client, HelpWindow& w, int pixels) {
    // Stored as given, since update_scroll_bar clamps it before the repaint.
    w.scroll = pixels;
    update_scroll_bar(client, w);
    WinInvalidateRect(client, nullptr, FALSE);
}

void press_button(HWND client, HelpWindow& w, Button b) {
    const Place before = w.nav.place();
    switch (b) {
    case Button::Contents: w.nav.go({View::Contents, 0}); break;
    case Button::Index: w.nav.go({View::Index, 0}); break;
    case Button::Search: w.nav.go({View::Search, 0}); break;
    case Button::Back: w.nav.back(); break;
    case Button::Forward: w.nav.forward(); break;
    }
    // Comparing places, not go()'s result, decides the scroll: go() also returns true for the
    // place already shown, and pressing that button should not lose the position.
    refresh(client, w, !(w.nav.place() == before));
}

ULONG show_help(HWND instance_window, Place place) {
    HelpInstance* instance = help_instance(instance_window);
    // Checked before the window is made, so an unknown panel neither opens an empty window nor
    // disturbs one already open. The instance itself must be valid, as it is used without a test.
    if (place.view == View::Panel && !instance->library.find(place.panel))
        return HMERR_PANEL_NOT_FOUND;
    if (instance->help_frame == NULLHANDLE)
        instance->help_frame = make_help_window(instance_window, *instance);
    const HWND client = client_of(instance->help_frame);
    HelpWindow* w = help_window(client);
    if (!w)
        return HMERR_INVALID_HELP_INSTANCE;
    const Place before = w->nav.place();
    w->nav.go(place);
    refresh(client, *w, !(w->nav.place() == before));
    // Raised after refresh, so the window comes up with its new content. The focus is set
    // separately below because refresh leaves it alone when it lies outside the help window.
    WinSetWindowPos(instance->help_frame, HWND_TOP, 0, 0, 0, 0,
                    SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, keyboard_home(client, *w));
    return 0;
}

void dismiss_help(HWND instance_window) {
    HelpInstance* instance = help_instance(instance_window);
    if (!instance || instance->help_frame == NULLHANDLE)
        return;
    const HWND frame = instance->help_frame;
    // Cleared before the destroy, so a dismiss_help arriving meanwhile returns early and the next
    // show_help makes a new window. The placement must be stored while the frame still exists,
    // under the same key that make_help_window restores from.
    instance->help_frame = NULLHANDLE;
    WinStoreWindowPos(kPlacementApp, instance->library_name.c_str(), frame);
    WinDestroyWindow(frame);
}

} // namespace pm::help
