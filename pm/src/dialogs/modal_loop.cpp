// Modal dialogs: WinProcessDlg's message loop with the owner disabled, WinDlgBox, and
// WinDismissDlg, which ends modal and modeless dialogs alike.
#include "core/api.h"
#include "core/host_window.h"
#include "dialogs/dialog_create.h"
#include "dialogs/dialog_state.h"

#include <vector>

using namespace pm;
using namespace pm::dialogs;

namespace {

// The top-level window that hwnd belongs to (a child of the desktop).
HWND top_level_of(HWND hwnd) {
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, 0);
    for (HWND parent = WinQueryWindow(hwnd, QW_PARENT); parent && parent != desktop;
         parent = WinQueryWindow(hwnd, QW_PARENT))
        hwnd = parent;
    return hwnd;
}

// The owner and its top-level window take no input while the dialog runs: disabled for the
// life of this object, and enabled again only if they were enabled before.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner) {
        if (!owner)
            return;
        disable(owner);
        disable(top_level_of(owner));
    }
    ~OwnerDisabled() {
        for (HWND h : disabled_)
            WinEnableWindow(h, TRUE);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    void disable(HWND hwnd) {
        if (!WinIsWindowEnabled(hwnd))
            return;
        WinEnableWindow(hwnd, FALSE);
        disabled_.push_back(hwnd);
    }
    std::vector<HWND> disabled_;
};

// The desktop keeps the owner from input too, and the focus in the dialog, while a modeless
// dialog runs modally; one made for it (WinDlgBox) has the role from the start.
class ModalRole {
public:
    explicit ModalRole(HWND dlg) : dlg_(dlg) {
        DialogState* s = dialog_state(dlg);
        changed_ = s && s->role != WindowRole::ModalDialog;
        if (changed_)
            set_role(*s, WindowRole::ModalDialog);
    }
    ~ModalRole() {
        if (DialogState* s = changed_ ? dialog_state(dlg_) : nullptr)
            set_role(*s, WindowRole::Dialog);
    }
    ModalRole(const ModalRole&) = delete;
    ModalRole& operator=(const ModalRole&) = delete;

private:
    void set_role(DialogState& s, WindowRole role) {
        s.role = role;
        set_window_role(dlg_, role, NULLHANDLE);
    }
    HWND dlg_;
    bool changed_ = false;
};

bool still_running(HWND dlg) {
    const DialogState* s = dialog_state(dlg);
    return s && !s->dismissed;
}

// Counts this loop among those that run inside the application's own, which announces the
// application's end when it gets the WM_QUIT posted again.
class NestedLoop {
public:
    NestedLoop() : core_(*api::core()) { core_.enter_nested_loop(); }
    ~NestedLoop() { core_.leave_nested_loop(); }
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

private:
    Core& core_;
};

// Messages of every window go through this loop, so other windows still paint and timers
// still fire. WM_QUIT ends the dialog and is posted again for the loop outside.
void run_loop(HWND dlg) {
    const HAB hab = WinQueryAnchorBlock(dlg);
    const NestedLoop nested;
    QMSG qmsg{};
    while (still_running(dlg)) {
        if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
            WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
            return;
        }
        WinDispatchMsg(hab, &qmsg);
    }
}

} // namespace

ULONG WinProcessDlg(HWND hwndDlg) {
    if (!dialog_state(hwndDlg))
        return api::fail(PMERR_INVALID_HWND, ULONG{DID_ERROR});
    const HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    {
        ModalRole modal(hwndDlg);
        OwnerDisabled disabled(owner);
        if (still_running(hwndDlg)) {
            WinShowWindow(hwndDlg, TRUE);
            WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
        }
        run_loop(hwndDlg);
    }
    // Enabled again, the owner's window takes the activation back from the hidden dialog.
    if (owner && WinIsWindow(NULLHANDLE, owner))
        WinSetActiveWindow(HWND_DESKTOP, top_level_of(owner));
    const DialogState* s = dialog_state(hwndDlg);
    return s ? s->result : ULONG{DID_ERROR};
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    const HWND dlg = load_dialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams,
                                 WindowRole::ModalDialog);
    if (!dlg)
        return DID_ERROR;
    const ULONG result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    DialogState* s = dialog_state(hwndDlg);
    if (!s)
        return api::fail(PMERR_INVALID_HWND, FALSE);
    if (!s->dismissed) {
        s->dismissed = true;
        s->result = usResult;
    }
    WinShowWindow(hwndDlg, FALSE);
    return TRUE;
}
