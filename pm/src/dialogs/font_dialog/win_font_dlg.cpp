// WinFontDlg: the standard font dialog over the installed families and PM's face names.
#include "core/api.h"
#include "dialogs/font_dialog/font_choice.h"
#include "dialogs/font_dialog/font_dialog.h"
#include "gpi/drawing.h"
#include "pm/pmdlg.h"

using namespace pm;

// Runs the font dialog from creation to destruction within one call, writing through the caller's
// FONTDLG. Failures before the dialog exists return NULLHANDLE.
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntdlg) {
    if (!api::core())
        return NULLHANDLE;
    if (!pfntdlg || pfntdlg->cbSize != sizeof(FONTDLG))
        return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    fonts::FontRegistry& registry = current_drawing()->fonts();
    // This local list must stay alive until the dialog is destroyed below.
    const std::vector<std::string> families = dialogs::offered_families(registry.catalog());
    const HWND dlg =
        dialogs::open_font_dialog(hwndParent ? hwndParent : HWND_DESKTOP, hwndOwner, *pfntdlg,
                                  families, registry, WindowRole::ModalDialog);
    if (!dlg) {
        pfntdlg->lReturn = DID_ERROR;
        return NULLHANDLE;
    }
    WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    // The window is already gone here; the handle only tells the caller that the dialog ran.
    return dlg;
}
