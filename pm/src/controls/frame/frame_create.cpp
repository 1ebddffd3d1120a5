// WinCreateStdWindow and WinCreateFrameControls: a frame with its frame controls and client.
#include "controls/frame/frame.h"
#include "controls/frame/frame_host.h"
#include "core/api.h"

#include "pm/pmframe.h"
#include "pm/pmmenu.h"
#include "pm/pmres.h"
#include "pm/pmscroll.h"

namespace pm::controls {

namespace {

// The frame styles that a creation flag implies, so that the frame's style tells what it has.
struct FlagStyle {
    ULONG fcf;
    ULONG fs;
};
constexpr FlagStyle kFlagStyles[] = {
    {FCF_SIZEBORDER, FS_SIZEBORDER},
    {FCF_DLGBORDER, FS_DLGBORDER},
    {FCF_BORDER, FS_BORDER},
    {FCF_TASKLIST, FS_TASKLIST},
    {FCF_ICON, FS_ICON},
    {FCF_ACCELTABLE, FS_ACCELTABLE},
    {FCF_NOBYTEALIGN, FS_NOBYTEALIGN},
    {FCF_SHELLPOSITION, FS_SHELLPOSITION},
};

ULONG styles_of(ULONG flags) {
    ULONG fs = 0;
    for (const FlagStyle& f : kFlagStyles)
        if (flags & f.fcf)
            fs |= f.fs;
    return fs;
}

// One frame control: the flag that asks for it, its id, class and style.
struct ControlKind {
    ULONG flags; // any of these makes it
    USHORT id;
    PCSZ window_class;
    ULONG style;
};
const ControlKind kControls[] = {
    {FCF_SYSMENU, FID_SYSMENU, kSysMenuButtonClass, 0},
    {FCF_TITLEBAR, FID_TITLEBAR, WC_TITLEBAR, 0},
    {FCF_MINBUTTON | FCF_MAXBUTTON, FID_MINMAX, kMinMaxClass, 0},
    {FCF_VERTSCROLL, FID_VERTSCROLL, WC_SCROLLBAR, SBS_VERT},
    {FCF_HORZSCROLL, FID_HORZSCROLL, WC_SCROLLBAR, SBS_HORZ},
};

// A default place for FCF_SHELLPOSITION: frames cascade down from the top left of their
// parent, one title row further for each sibling already there, each taking most of it.
void place_by_shell(HWND frame) {
    const HWND parent = WinQueryWindow(frame, QW_PARENT);
    int siblings = 0;
    for (HWND h = WinQueryWindow(parent, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        siblings += h != frame ? 1 : 0;
    RECTL area{};
    WinQueryWindowRect(parent, &area);
    const LONG step = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) * (siblings % 8);
    const LONG width = area.xRight * 3 / 4;
    const LONG height = area.yTop * 3 / 4;
    WinSetWindowPos(frame, NULLHANDLE, 16 + step, area.yTop - height - 16 - step, width, height,
                    SWP_MOVE | SWP_SIZE);
}

} // namespace

void create_frame_controls(HWND frame, FrameState& s, ULONG flags, PCSZ title) {
    s.flags |= flags;
    WinSetWindowBits(frame, QWL_STYLE, styles_of(flags), styles_of(flags));
    for (const ControlKind& k : kControls) {
        if (!(flags & k.flags) || WinWindowFromID(frame, k.id))
            continue;
        const PCSZ text = k.id == FID_TITLEBAR ? title : nullptr;
        WinCreateWindow(frame, k.window_class, text, k.style, 0, 0, 0, 0, frame, HWND_TOP, k.id,
                        nullptr, nullptr);
    }
    // The action bar comes from the menu resource of the frame's id; without one the frame
    // is still a whole frame.
    if ((flags & FCF_MENU) && !WinWindowFromID(frame, FID_MENU))
        WinLoadMenu(frame, s.hmod, s.resource_id);
    const HAB hab = WinQueryAnchorBlock(frame);
    if ((flags & FCF_ACCELTABLE) && !WinQueryAccelTable(hab, frame))
        WinSetAccelTable(hab, WinLoadAccelTable(hab, s.hmod, s.resource_id), frame);
    if (flags & FCF_ICON)
        s.icon = PmQueryResource<PMICON>(s.hmod, s.resource_id);
    tell_host_about_frame(frame, s);
}

} // namespace pm::controls

using namespace pm;
using namespace pm::controls;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
    if (phwndClient)
        *phwndClient = NULLHANDLE;
    const ULONG flags = pflCreateFlags ? *pflCreateFlags : 0;
    FRAMECDATA data{sizeof(FRAMECDATA), flags, static_cast<USHORT>(hmod),
                    static_cast<USHORT>(idResources)};
    const HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0,
                                       0, 0, NULLHANDLE, HWND_TOP, idResources, &data, nullptr);
    if (!frame)
        return NULLHANDLE;
    HWND client = NULLHANDLE;
    if (pszClientClass && *pszClientClass) {
        client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle, 0, 0, 0, 0, frame,
                                 HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
    }
    if (flags & FCF_SHELLPOSITION)
        place_by_shell(frame);
    if (flStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    if (phwndClient)
        *phwndClient = client;
    return frame;
}

BOOL WinCreateFrameControls(HWND hwndFrame, PFRAMECDATA pfcdata, PCSZ pszTitle) {
    FrameState* s = frame_state(hwndFrame);
    if (!s || !pfcdata)
        return api::fail(s ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HWND, FALSE);
    create_frame_controls(hwndFrame, *s, pfcdata->flCreateFlags, pszTitle);
    WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(static_cast<LONG>(pfcdata->flCreateFlags)),
               nullptr);
    return TRUE;
}
