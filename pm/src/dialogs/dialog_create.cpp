// Making a dialog from its template: the frame, its items, WM_INITDLG and the first focus.
#include "dialogs/dialog_create.h"
#include "controls/static/static.h"
#include "core/api.h"
#include "core/host_window.h"
#include "dialogs/dialog_items.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_units.h"
#include "dialogs/mnemonics.h"
#include "dialogs/placement.h"
#include "pm/pmstatic.h"

#include <memory>
#include <optional>
#include <string_view>

namespace pm::dialogs {

DialogState* dialog_state(HWND hwnd) {
    return control_state_as<DialogState>(hwnd);
}

namespace {

// The border a frame style names, as the frame's creation flag for it.
ULONG border_flag(ULONG style) {
    if (style & FS_SIZEBORDER)
        return FCF_SIZEBORDER;
    if (style & FS_DLGBORDER)
        return FCF_DLGBORDER;
    return (style & FS_BORDER) ? FCF_BORDER : 0;
}

// Where the template's position counts from, in desktop coordinates: the pointer
// (FS_MOUSEALIGN), the screen (FS_SCREENALIGN, or no owner), else the owner's lower left.
POINTL alignment_origin(ULONG style, HWND owner) {
    POINTL origin{0, 0};
    if (style & FS_MOUSEALIGN)
        WinQueryPointerPos(HWND_DESKTOP, &origin);
    else if (!(style & FS_SCREENALIGN) && owner && owner != HWND_DESKTOP)
        WinMapWindowPoints(owner, HWND_DESKTOP, &origin, 1);
    return origin;
}

// The frame's place in its parent: as the template says, kept on the screen.
PixelRect place(const DLGTEMPLATE& dlgt, PixelRect r, HWND parent, HWND owner) {
    const POINTL origin = alignment_origin(dlgt.flStyle, owner);
    POINTL p = kept_on_screen({origin.x + r.x, origin.y + r.y}, r.cx, r.cy);
    WinMapWindowPoints(HWND_DESKTOP, parent, &p, 1);
    return {p.x, p.y, r.cx, r.cy};
}

// A static that shows a bitmap or an icon names it by its text; the picture must exist.
bool names_missing_picture(HMODULE hmod, const DLGITEM& item) {
    if (!item.pszClass || std::string_view(item.pszClass) != WC_STATIC)
        return false;
    const ULONG kind = item.flStyle & SS_KINDMASK;
    if (kind != SS_BITMAP && kind != SS_ICON)
        return false;
    const std::optional<ULONG> id = controls::resource_reference(item.pszText ? item.pszText : "");
    if (!id)
        return true;
    return kind == SS_BITMAP ? !PmQueryResource<PMPALETTEIMAGE>(hmod, *id)
                             : !PmQueryResource<PMICON>(hmod, *id);
}

// The template gives the size of the dialog's inside, where its items stand: the frame is
// larger by its border and its title row.
struct FrameRoom {
    LONG border = 0;
    LONG title = 0;
};
FrameRoom frame_room(ULONG flags) {
    const controls::FrameMetrics m = controls::frame_metrics(flags);
    const bool title_row = (flags & (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX)) != 0;
    return {m.border, title_row ? m.title_height : 0};
}

HWND create_frame(HWND parent, HWND owner, const DLGTEMPLATE& dlgt, const fonts::DialogUnits& units,
                  const FrameRoom& room) {
    FRAMECDATA data{sizeof(FRAMECDATA), dlgt.flCreateFlags | border_flag(dlgt.flStyle), 0, dlgt.id};
    PixelRect outside = to_pixels(units, dlgt.x, dlgt.y, dlgt.cx, dlgt.cy);
    outside.cx += 2 * room.border;
    outside.cy += 2 * room.border + room.title;
    const PixelRect r = place(dlgt, outside, parent, owner);
    const std::vector<BYTE> params = presparams_block(dlgt.aPresParams, dlgt.cPresParams);
    return WinCreateWindow(parent, WC_FRAME, dlgt.pszTitle, dlgt.flStyle & ~WS_VISIBLE, r.x, r.y,
                           r.cx, r.cy, owner, HWND_TOP, dlgt.id, &data,
                           params.empty() ? nullptr : const_cast<BYTE*>(params.data()));
}

// Items go below the ones made before them, so that z-order is template order.
bool create_item(HWND dlg, HMODULE hmod, const DLGITEM& item, const fonts::DialogUnits& units,
                 const FrameRoom& room) {
    if (names_missing_picture(hmod, item))
        return api::fail(PMERR_RESOURCE_NOT_FOUND, false);
    PixelRect r = to_pixels(units, item.x, item.y, item.cx, item.cy);
    r.x += room.border;
    r.y += room.border;
    const std::vector<BYTE> params = presparams_block(item.aPresParams, item.cPresParams);
    return WinCreateWindow(dlg, item.pszClass, item.pszText, item.flStyle, r.x, r.y, r.cx, r.cy,
                           dlg, HWND_BOTTOM, item.id, item.pCtlData,
                           params.empty() ? nullptr : const_cast<BYTE*>(params.data())) !=
           NULLHANDLE;
}

// The frame becomes a dialog: its state grows the dialog's part and its procedure is the
// dialog's.
// On the desktop a dialog stays above its owner and has no task-list entry; the role is given
// before the dialog is first shown, since a desktop may have to make its window anew for
// another role.
void make_dialog(HWND dlg, PFNWP dlg_proc, WindowRole role) {
    auto state = std::make_unique<DialogState>(*controls::frame_state(dlg));
    DialogState& s = *state;
    set_control_state(dlg, std::move(state));
    s.frame_proc = WinSubclassWindow(dlg, dlg_proc ? dlg_proc : WinDefDlgProc);
    s.role = role;
    set_window_role(dlg, role, NULLHANDLE);
}

// Fails the call with the error that stopped it, after the half-made dialog is gone.
HWND abandon(HWND dlg) {
    const ERRORID why = Core::current()->take_error();
    WinDestroyWindow(dlg);
    return api::fail(why ? why : PMERR_CREATION_REFUSED, NULLHANDLE);
}

} // namespace

HWND create_dialog(HWND parent, HWND owner, PFNWP dlg_proc, HMODULE hmod, const DLGTEMPLATE& dlgt,
                   PVOID create_params, WindowRole role) {
    if (owner == HWND_DESKTOP)
        owner = NULLHANDLE;
    const fonts::DialogUnits units = units_of(dlgt);
    const FrameRoom room = frame_room(dlgt.flCreateFlags | border_flag(dlgt.flStyle));
    const HWND dlg = create_frame(parent, owner, dlgt, units, room);
    if (!dlg)
        return NULLHANDLE;
    make_dialog(dlg, dlg_proc, role);
    for (ULONG i = 0; i < dlgt.cItems; ++i)
        if (!create_item(dlg, hmod, dlgt.aItems[i], units, room))
            return abandon(dlg);
    const HWND first = enum_item(dlg, NULLHANDLE, EDI_FIRSTTABITEM);
    const bool focus_set = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), create_params) != nullptr;
    if (!focus_set && WinIsWindow(NULLHANDLE, dlg)) {
        if (first)
            focus_dialog_item(first);
        else
            WinSetFocus(HWND_DESKTOP, dlg);
    }
    if ((dlgt.flStyle & WS_VISIBLE) && WinIsWindow(NULLHANDLE, dlg))
        WinShowWindow(dlg, TRUE);
    return WinIsWindow(NULLHANDLE, dlg) ? dlg : NULLHANDLE;
}

} // namespace pm::dialogs

using namespace pm;
using namespace pm::dialogs;

HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt,
                  PVOID pCreateParams) {
    if (!api::core())
        return NULLHANDLE;
    if (!pdlgt || (pdlgt->cItems && !pdlgt->aItems))
        return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    return create_dialog(hwndParent, hwndOwner, pfnDlgProc, NULLHANDLE, *pdlgt, pCreateParams,
                         WindowRole::Dialog);
}

HWND pm::dialogs::load_dialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                              ULONG idDlg, PVOID pCreateParams, WindowRole role) {
    if (!api::core())
        return NULLHANDLE;
    const DLGTEMPLATE* dlgt = PmQueryResource<DLGTEMPLATE>(hmod, idDlg);
    if (!dlgt)
        return api::fail(PMERR_RESOURCE_NOT_FOUND, NULLHANDLE);
    if (dlgt->cItems && !dlgt->aItems)
        return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    return create_dialog(hwndParent, hwndOwner, pfnDlgProc, hmod, *dlgt, pCreateParams, role);
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    return load_dialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams,
                       WindowRole::Dialog);
}
