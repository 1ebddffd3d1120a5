// The frame's window procedure: the frame-control protocol, min/max, close, and passing the
// controls' notifications to the client.
#include "controls/frame/frame.h"

#include "controls/frame/frame_host.h"
#include "menus/frame_keys.h"
#include "menus/system_menu.h"
#include "pm/pmframe.h"
#include "pm/pmmenu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pm::controls {

namespace {

HWND client_of(HWND frame) {
    return WinWindowFromID(frame, FID_CLIENT);
}

bool has_style(HWND hwnd, ULONG bits) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & bits) != 0;
}

// The state is attached before the controls are created, because frame_proc hands every message to
// the default procedure while there is none; messages that arrive during creation thus find it.
// Moving the unique_ptr does not move the object, so `s` stays valid. Without FRAMECDATA the frame
// keeps a default state and gets no controls here.
MRESULT frame_on_create(HWND hwnd, const FRAMECDATA* data, const CREATESTRUCT* cs) {
    auto state = std::make_unique<FrameState>();
    FrameState& s = *state;
    set_control_state(hwnd, std::move(state));
    if (data) {
        s.hmod = data->hmodResources;
        s.resource_id = data->idResources;
        create_frame_controls(hwnd, s, data->flCreateFlags, cs ? cs->pszText : nullptr);
    }
    return MRFROMLONG(FALSE);
}

// Answers WM_FORMATFRAME: gathers controls, metrics and shape, and leaves the arithmetic to
// format_frame. The window rectangle starts at 0,0, so its xRight and yTop are the frame's width
// and height.
MRESULT frame_format(HWND hwnd, const FrameState& s, SWP* records, RECTL* client) {
    const FrameControls controls = frame_controls(hwnd);
    if (!records)
        return MRFROMSHORT(0);
    RECTL frame{};
    WinQueryWindowRect(hwnd, &frame);
    const bool minimized = has_style(hwnd, WS_MINIMIZED);
    FrameLayoutInput in{{int(frame.xRight), int(frame.yTop)},
                        frame_metrics(s.flags),
                        controls,
                        minmax_button_count(s.flags),
                        minimized ? FrameShape::Minimized : FrameShape::Normal};
    // The caller sized the array from WM_QUERYFRAMECTLCOUNT as the whole subclass chain
    // answers it; a subclass that answers less than the frame's own count gets no more.
    const auto room = static_cast<USHORT>(
        SHORT1FROMMR(WinSendMsg(hwnd, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)));
    // With 7 controls of its own, a frame whose chain answers 5 fills 5 records; if the chain
    // answers 9 it fills 7 and leaves the other two to the subclass that asked for them.
    const auto n = std::size_t(std::min<int>(controls.count(), room));
    const int filled = format_frame(in, std::span<SWP>(records, n), client);
    return MRFROMSHORT(static_cast<SHORT>(filled));
}

// PM's frame shows a minimized window as its icon: a small square where the frame was.
constexpr int kIconFrameSize = 40;

// Edits the caller's SWP in place. SWP_SIZE has to be added because the position change that
// carries SWP_MINIMIZE may not have it, as in frame_on_syscommand, and without it cx and cy would
// be ignored.
MRESULT frame_on_minmax(SWP* swp) {
    if (swp && (swp->fl & SWP_MINIMIZE)) {
        swp->cx = kIconFrameSize;
        swp->cy = kIconFrameSize;
        swp->fl |= SWP_SIZE;
    }
    return MRFROMLONG(FALSE);
}

// Close is posted, not sent, so this call returns before the closing begins. The state changes
// pass zeros for position and size, which have no effect because neither SWP_MOVE nor SWP_SIZE is
// set. Other commands are dropped without reaching the default procedure.
MRESULT frame_on_syscommand(HWND hwnd, USHORT command) {
    switch (command) {
    case SC_CLOSE: WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr); break;
    case SC_MINIMIZE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_MAXIMIZE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE); break;
    case SC_RESTORE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE: menus::track_frame_by_keyboard(hwnd, command); break;
    default: break;
    }
    return nullptr;
}

// WM_CLOSE from the system's close goes to the client, whose default posts WM_QUIT.
MRESULT frame_on_close(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (HWND client = client_of(hwnd))
        return WinSendMsg(client, WM_CLOSE, mp1, mp2);
    // Without a client the frame falls back on the default handling for itself.
    return WinDefWindowProc(hwnd, WM_CLOSE, mp1, mp2);
}

// The flag is stored before the title bar is invalidated, so that a repaint which reads it finds
// the new value. The client gets the same message with the same parameters and its answer is not
// used.
MRESULT frame_on_activate(HWND hwnd, FrameState& s, MPARAM mp1, MPARAM mp2) {
    s.active = LONGFROMMP(mp1) != 0;
    if (const HWND title = WinWindowFromID(hwnd, FID_TITLEBAR))
        WinInvalidateRect(title, nullptr, FALSE);
    if (HWND client = client_of(hwnd))
        WinSendMsg(client, WM_ACTIVATE, mp1, mp2);
    return nullptr;
}

// The frame itself takes no keys: focus given to it moves on to the client.
MRESULT frame_on_setfocus(HWND hwnd, MPARAM mp2) {
    HWND client = client_of(hwnd);
    // A nonzero mp2 means the focus is being gained. The query makes sure the frame still holds
    // it, so a focus that has meanwhile gone elsewhere is not pulled back to the client.
    if (LONGFROMMP(mp2) && client && WinQueryFocus(HWND_DESKTOP) == hwnd)
        WinSetFocus(HWND_DESKTOP, client);
    return nullptr;
}

// The default procedure runs first and its result is returned; after that a text change is copied
// to the title bar, which is a window with a text of its own.
MRESULT frame_on_set_params(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    const auto* wp = static_cast<const WNDPARAMS*>(mp1);
    if (wp && (wp->fsStatus & WPM_TEXT)) {
        // Built from cchText, so the source needs no terminating zero while the copy has one. A
        // null text clears the title.
        const std::string text(wp->pszText ? wp->pszText : "", wp->pszText ? wp->cchText : 0);
        WinSetWindowText(WinWindowFromID(hwnd, FID_TITLEBAR), text.c_str());
    }
    return r;
}

// The edges of the sizing border under p (frame coordinates): none unless the frame has a
// sizing border and is in its normal state.
ULONG sizing_edges_at(HWND hwnd, const FrameState& s, MPARAM mp1) {
    // Answering 0 here lets the button and mouse-move handlers treat a minimized or maximized
    // frame as one without a sizing border.
    if (!(s.flags & FCF_SIZEBORDER) || has_style(hwnd, WS_MINIMIZED | WS_MAXIMIZED))
        return 0;
    const FrameMetrics m = frame_metrics(s.flags);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    // The title height serves as the corner length, so the diagonal grips reach further along the
    // edges than the border is thick. mp1 packs x and y as two signed 16-bit values.
    return border_edges_at({int(r.xRight), int(r.yTop)}, m.border, m.title_height,
                           {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
}

MRESULT frame_on_button_down(HWND hwnd, FrameState& s, MPARAM mp1, MPARAM mp2) {
    if (const ULONG edges = sizing_edges_at(hwnd, s, mp1)) {
        track_begin(hwnd, s, edges);
        return MRFROMLONG(TRUE);
    }
    // A minimized frame is all icon: dragging it anywhere moves it.
    if (has_style(hwnd, WS_MINIMIZED)) {
        track_begin(hwnd, s, TF_MOVE);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
}

// While a drag is on, each move goes to track_follow and nothing else. Otherwise the frame only
// picks a pointer shape over its sizing border; elsewhere the default procedure handles the move.
MRESULT frame_on_mouse_move(HWND hwnd, FrameState& s, MPARAM mp1, MPARAM mp2) {
    if (track_follow(hwnd, s))
        return MRFROMLONG(TRUE);
    const ULONG edges = sizing_edges_at(hwnd, s, mp1);
    if (!edges)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointer_for_edges(edges), FALSE));
    return MRFROMLONG(TRUE);
}

// A minimized frame has no visible controls to restore it with, so a double click on the icon does
// what SC_RESTORE does.
MRESULT frame_on_double_click(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (has_style(hwnd, WS_MINIMIZED))
        return frame_on_syscommand(hwnd, SC_RESTORE);
    return WinDefWindowProc(hwnd, WM_BUTTON1DBLCLK, mp1, mp2);
}

// The controls' notifications are meant for the client, which the controls do not know.
MRESULT to_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // A frame without a client swallows the notification and answers zero.
    HWND client = client_of(hwnd);
    return client ? WinSendMsg(client, msg, mp1, mp2) : nullptr;
}

MRESULT frame_on_translate_accel(HWND hwnd, QMSG* qmsg) {
    return MRFROMLONG(qmsg ? menus::frame_translate_keys(hwnd, *qmsg) : FALSE);
}

// The frame's accelerator table and its system menu go with it.
MRESULT frame_on_destroy(HWND hwnd) {
    const HAB hab = WinQueryAnchorBlock(hwnd);
    if (const HACCEL table = WinQueryAccelTable(hab, hwnd))
        WinDestroyAccelTable(table);
    menus::destroy_system_menu(hwnd);
    return nullptr;
}

// WM_SAVEAPPLICATION reaches the clients of task-list frames only.
MRESULT frame_on_save(HWND hwnd, const FrameState& s) {
    if (s.flags & FCF_TASKLIST)
        to_client(hwnd, WM_SAVEAPPLICATION, nullptr, nullptr);
    return nullptr;
}

} // namespace

// Null before WM_CREATE has attached the state, so callers must check, as frame_proc and
// update_frame_layout do.
FrameState* frame_state(HWND frame) {
    return control_state_as<FrameState>(frame);
}

// Looked up by identifier on each call and never cached, so a control added or removed later is
// seen at the next layout.
FrameControls frame_controls(HWND frame) {
    FrameControls c;
    c.sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    c.titlebar = WinWindowFromID(frame, FID_TITLEBAR);
    c.minmax = WinWindowFromID(frame, FID_MINMAX);
    c.menu = WinWindowFromID(frame, FID_MENU);
    c.vscroll = WinWindowFromID(frame, FID_VERTSCROLL);
    c.hscroll = WinWindowFromID(frame, FID_HORZSCROLL);
    c.client = WinWindowFromID(frame, FID_CLIENT);
    return c;
}

int minmax_button_count(ULONG flags) {
    return ((flags & FCF_MINBUTTON) ? 1 : 0) + ((flags & FCF_MAXBUTTON) ? 1 : 0);
}

// The count and the records are asked for by message instead of calling format_frame directly, so
// that a subclass can add or change controls. The array is sized from the count first, which is
// the same bound frame_format applies when it fills the records.
void update_frame_layout(HWND frame) {
    const auto count = static_cast<USHORT>(
        SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)));
    std::vector<SWP> records(count);
    RECTL client{};
    const auto filled = static_cast<USHORT>(
        SHORT1FROMMR(WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(records.data()), MPFROMP(&client))));
    // The answer may come from a subclass, so it is capped at the array's size. All controls are
    // then positioned in one call.
    WinSetMultWindowPos(WinQueryAnchorBlock(frame), records.data(), std::min<ULONG>(filled, count));
    // The min/max buttons show the frame's new state (restore in place of maximize).
    if (const HWND minmax = WinWindowFromID(frame, FID_MINMAX))
        WinInvalidateRect(minmax, nullptr, FALSE);
    // Has to follow the positioning above: tell_host_frame_parts reads the title bar's place from
    // its window.
    if (const FrameState* s = frame_state(frame))
        tell_host_frame_parts(frame, *s);
}

// WM_CREATE is handled before the state is looked up, since it is the message that makes the
// state. Any other message that finds no state goes to the default procedure, so the handlers
// below can rely on `s`.
MRESULT EXPENTRY frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return frame_on_create(hwnd, static_cast<const FRAMECDATA*>(mp1),
                               static_cast<const CREATESTRUCT*>(mp2));
    FrameState* s = frame_state(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
        return MRFROMSHORT(static_cast<SHORT>(frame_controls(hwnd).count()));
    case WM_FORMATFRAME:
        return frame_format(hwnd, *s, static_cast<SWP*>(mp1), static_cast<RECTL*>(mp2));
    case WM_SIZE:
    case WM_UPDATEFRAME: update_frame_layout(hwnd); return nullptr;
    case WM_MINMAXFRAME: return frame_on_minmax(static_cast<SWP*>(mp1));
    case WM_PAINT: paint_frame(hwnd, *s); return nullptr;
    case WM_ACTIVATE: return frame_on_activate(hwnd, *s, mp1, mp2);
    case WM_SETFOCUS: return frame_on_setfocus(hwnd, mp2);
    case WM_SYSCOMMAND: return frame_on_syscommand(hwnd, static_cast<USHORT>(SHORT1FROMMP(mp1)));
    case WM_CLOSE: return frame_on_close(hwnd, mp1, mp2);
    case WM_SAVEAPPLICATION: return frame_on_save(hwnd, *s);
    case WM_TRANSLATEACCEL: return frame_on_translate_accel(hwnd, static_cast<QMSG*>(mp1));
    case WM_DESTROY: return frame_on_destroy(hwnd);
    case WM_SETWINDOWPARAMS: return frame_on_set_params(hwnd, msg, mp1, mp2);
    // Answers as soon as the drag is set up. The movement itself comes through later WM_MOUSEMOVE
    // messages and ends with WM_BUTTON1UP.
    case WM_TRACKFRAME: track_begin(hwnd, *s, ULONGFROMMP(mp1)); return MRFROMLONG(TRUE);
    case WM_QUERYTRACKINFO: return track_info(hwnd, ULONGFROMMP(mp1), static_cast<TRACKINFO*>(mp2));
    case WM_BUTTON1DOWN: return frame_on_button_down(hwnd, *s, mp1, mp2);
    case WM_BUTTON1DBLCLK: return frame_on_double_click(hwnd, mp1, mp2);
    case WM_MOUSEMOVE: return frame_on_mouse_move(hwnd, *s, mp1, mp2);
    // FALSE tells that no drag was in progress.
    case WM_BUTTON1UP: return MRFROMLONG(track_end(hwnd, *s) ? TRUE : FALSE);
    // These go to the client unchanged, and its answer becomes the frame's answer to the control
    // that sent them.
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_CONTROL:
    case WM_VSCROLL:
    case WM_HSCROLL: return to_client(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
