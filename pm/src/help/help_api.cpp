// The help manager's API: WinCreateHelpInstance, WinDestroyHelpInstance, associations.
#include "core/api.h"
#include "help/context_help.h"
#include "help/help_instance.h"
#include "help/library_file.h"
#include "help/library_reader.h"
#include "help/using_help.h"
#include "pm/pmhelp.h"
#include "pm/pmwin.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace pm::help;

namespace {

// Reads the library file, saying on standard error in one line why there is none or what is
// wrong with the one found, so that the user can install it or its author mend it.
ULONG read_library(std::string_view name, HelpLibrary& out) {
    const LibraryBytes file = load_library_file(name);
    if (file.code != 0) {
        std::fprintf(stderr, "pm help: %s\n", file.problem.c_str());
        return file.code;
    }
    ReadOutcome read = read_help_library(file.bytes);
    if (!read.library) {
        std::fprintf(stderr, "pm help: %s, line %zu: %s\n", file.path.c_str(), read.line,
                     read.reason.c_str());
        return read.code;
    }
    // Reached only when both reads have succeeded, so a failed call leaves `out` as it was.
    out = std::move(*read.library);
    // The ids are shifted because both libraries share one id space. If an id still occurs twice,
    // the lookup keeps the earlier panel, which is the program's own.
    out.append(using_help_library(), kUsingHelpOffset);
    return 0;
}

// Returns 0 or the HMERR code that WinCreateHelpInstance stores in ulReturnCode. A failure can
// leave `instance` partly filled, so the caller must discard it.
ULONG fill_instance(HAB hab, const HELPINIT& init, HelpInstance& instance) {
    // Checked before any other field is read, since a smaller structure may end before those
    // fields.
    if (init.cb < sizeof(HELPINIT))
        return HMERR_INVALID_INIT;
    if (!init.pszHelpLibraryName || !*init.pszHelpLibraryName)
        return HMERR_NO_LIBRARY_NAME;
    ULONG error = 0;
    std::optional<HelpTable> table =
        HelpTable::load(init.phtHelpTable, init.hmodHelpTableModule, &error);
    if (!table)
        return error;
    instance.table = std::move(*table);
    if (const ULONG code = read_library(init.pszHelpLibraryName, instance.library))
        return code;
    instance.hab = hab;
    instance.library_name = init.pszHelpLibraryName;
    // Needs the library already read, because its title is the fallback. Only a null pointer
    // selects it: an empty string stays an empty title.
    instance.window_title =
        init.pszHelpWindowTitle ? init.pszHelpWindowTitle : instance.library.title;
    instance.show_panel_id = init.fShowPanelId == CMIC_SHOW_PANEL_ID;
    return 0;
}

// Takes the frame out of every instance's list, which keeps a frame associated with one instance
// at most. A frame that is in no list changes nothing.
void forget_frame(HWND frame) {
    for (const HWND h : help_instances()) {
        auto& frames = help_instance(h)->frames;
        frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
    }
}

} // namespace

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
    if (!phinit)
        return pm::api::fail(PMERR_INVALID_PARAMETER, HWND{NULLHANDLE});
    auto instance = std::make_unique<HelpInstance>();
    // The instance is filled before any window exists, so bad input leaves no window to take down.
    // The code is stored on success too, as 0.
    phinit->ulReturnCode = fill_instance(hab, *phinit, *instance);
    if (phinit->ulReturnCode != 0)
        return NULLHANDLE;
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, kHelpInstanceClass, nullptr, 0, 0, 0, 0, 0,
                                      NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
    if (hwnd == NULLHANDLE || !pm::set_control_state(hwnd, std::move(instance))) {
        phinit->ulReturnCode = HMERR_INVALID_HELP_INSTANCE;
        return NULLHANDLE;
    }
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    // Keeps this call from destroying an ordinary window whose handle was passed by mistake.
    if (!help_instance(hwndHelpInstance))
        return pm::api::fail(PMERR_INVALID_HWND, FALSE);
    return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (!WinIsWindow(NULLHANDLE, hwndApp))
        return pm::api::fail(PMERR_INVALID_HWND, FALSE);
    HelpInstance* instance = nullptr;
    // NULLHANDLE is accepted and means that the frame is only to lose its association. Any other
    // handle must be an instance, and this is settled before the old association is touched.
    if (hwndHelpInstance != NULLHANDLE && !(instance = help_instance(hwndHelpInstance)))
        return pm::api::fail(PMERR_INVALID_HWND, FALSE);
    // Removing first means that associating the same pair twice still leaves a single entry.
    forget_frame(hwndApp);
    if (instance) {
        instance->frames.push_back(hwndApp);
        watch_frame(hwndApp);
    }
    return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
    const std::vector<HWND> instances = help_instances();
    HWND hwnd = hwndApp;
    // The depth limit ends the climb even if the chain of parents and owners should loop.
    for (int depth = 0; hwnd != NULLHANDLE && hwnd != HWND_DESKTOP && depth < 64; ++depth) {
        for (const HWND h : instances) {
            const auto& frames = help_instance(h)->frames;
            if (std::find(frames.begin(), frames.end(), hwnd) != frames.end())
                return h;
        }
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        const bool top_level =
            parent == NULLHANDLE || parent == WinQueryDesktopWindow(NULLHANDLE, 0);
        // A child climbs to its parent, a top-level window to its owner. From a button in a dialog
        // owned by an associated frame, the steps are button, dialog, frame.
        hwnd = top_level ? WinQueryWindow(hwnd, QW_OWNER) : parent;
    }
    return NULLHANDLE;
}
