// The help manager: help tables, help instances and the HM_ messages that show help panels.
#pragma once

#include "pm/pmres.h"
#include "pm/pmtypes.h"

// --- help tables -----------------------------------------------------------------------------

// Where a table of rows comes from: either the resource form MAKELONG(id, 0xFFFF), which names
// resource `id` of the help table module, or a pointer to rows of the program's own. Written
// the way a PM program writes it: `hi.phtHelpTable = MAKELONG(ID_HELPTABLE, 0xFFFF);`.
template <class Row>
class PMHELPREF {
public:
    // Trivial, so that a record holding one may be zeroed as a whole (memset, or `{}`).
    PMHELPREF() = default;
    constexpr PMHELPREF(LONG lResourceForm) : lResource_(lResourceForm), pRows_(nullptr) {}
    constexpr PMHELPREF(const Row* pRows) : lResource_(0), pRows_(pRows) {}

    // True when this is the resource form; its resource id is then resource_id().
    constexpr bool is_resource() const {
        return HIUSHORT(static_cast<ULONG>(lResource_)) == 0xFFFF;
    }
    constexpr USHORT resource_id() const { return LOUSHORT(static_cast<ULONG>(lResource_)); }
    constexpr const Row* rows() const { return pRows_; }

private:
    LONG lResource_;
    const Row* pRows_;
};

// One entry of a help subtable: a menu item or control id and its help panel. A subtable is an
// array of them ended by a zero entry.
struct HELPSUBITEM {
    USHORT idItem;
    USHORT idPanel;
};
using PHELPSUBTABLE = PMHELPREF<HELPSUBITEM>;

// One row of a help table: a window (a frame or dialog, by its window id), the subtable of its
// items, and its extended help panel. A help table is an array of rows ended by a zero row.
struct HELPTABLE {
    USHORT idAppWindow;
    PHELPSUBTABLE phstHelpSubTable;
    USHORT idExtPanel;
};
using PHELPTABLE = PMHELPREF<HELPTABLE>;

// A help table resource is its first row, a subtable resource its first entry:
//     static const PmResource helpTable(NULLHANDLE, ID_HELPTABLE, &ahtMain[0]);
template <>
struct PmResourceType<HELPTABLE> {
    static constexpr ULONG value = RT_HELPTABLE;
};
template <>
struct PmResourceType<HELPSUBITEM> {
    static constexpr ULONG value = RT_HELPSUBTABLE;
};

// --- help instances --------------------------------------------------------------------------

// fShowPanelId of HELPINIT: whether the help window's title shows the panel's id.
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0x0000;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 0x0001;
inline constexpr ULONG CMIC_TOGGLE_PANEL_ID = 0x0002;

struct HELPINIT {
    ULONG cb;                    // sizeof(HELPINIT)
    ULONG ulReturnCode;          // set by WinCreateHelpInstance: 0 or an HMERR_ value
    PSZ pszTutorialName;         // not used: there is no tutorial
    PHELPTABLE phtHelpTable;     // the help table
    HMODULE hmodHelpTableModule; // where the resource form finds it (NULLHANDLE: the program)
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle; // the help window's title
    ULONG fShowPanelId;     // CMIC_ value
    PSZ pszHelpLibraryName; // file name of the help library, e.g. "TOVRAK.HLP"
};
using PHELPINIT = HELPINIT*;

// ulReturnCode values and results of the HM_ messages.
inline constexpr ULONG HMERR_NO_ERROR = 0x0000;
inline constexpr ULONG HMERR_INVALID_INIT = 0x1001;        // no HELPINIT, or cb too small
inline constexpr ULONG HMERR_HELPTABLE_NOT_FOUND = 0x1002; // the help table resource is missing
inline constexpr ULONG HMERR_SUBTABLE_NOT_FOUND = 0x1003;  // a row names a missing subtable
inline constexpr ULONG HMERR_NO_LIBRARY_NAME = 0x1004;
inline constexpr ULONG HMERR_OPEN_LIB_FILE = 0x1005; // no such file where libraries are found
inline constexpr ULONG HMERR_READ_LIB_FILE = 0x1006; // found but could not be read
inline constexpr ULONG HMERR_LIB_TOO_LARGE = 0x1007; // larger than a help library may be
inline constexpr ULONG HMERR_LIB_NOT_HELP = 0x1008;  // not a help library, or a newer version
inline constexpr ULONG HMERR_LIB_TRUNCATED = 0x1009; // the library's end line is missing
inline constexpr ULONG HMERR_LIB_ENCODING = 0x100A;  // not UTF-8, or holds control bytes
inline constexpr ULONG HMERR_LIB_SYNTAX = 0x100B;    // a line the format does not allow
inline constexpr ULONG HMERR_LIB_LIMIT = 0x100C;     // too many panels, too long a line...
inline constexpr ULONG HMERR_LIB_DUPLICATE_PANEL = 0x100D;
inline constexpr ULONG HMERR_LIB_UNKNOWN_PANEL = 0x100E; // a link or entry names no panel
inline constexpr ULONG HMERR_INVALID_HELP_INSTANCE = 0x1010;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1011;    // HM_DISPLAY_HELP with an unknown id
inline constexpr ULONG HMERR_NO_HELP_FOR_WINDOW = 0x1012; // no row for the active window
inline constexpr ULONG HMERR_INVALID_PARAMETER = 0x1013;

// Messages to a help instance; each returns 0 or an HMERR_ value.
inline constexpr ULONG HM_MSG_BASE = 0x0220;
inline constexpr ULONG HM_DISMISS_WINDOW = HM_MSG_BASE + 1;
// mp1 = the panel id (0: help on using help), mp2 = HM_RESOURCEID.
inline constexpr ULONG HM_DISPLAY_HELP = HM_MSG_BASE + 2;
// The extended help panel of the active window (its row in the help table).
inline constexpr ULONG HM_EXT_HELP = HM_MSG_BASE + 3;
inline constexpr ULONG HM_HELP_INDEX = HM_MSG_BASE + 4;
inline constexpr ULONG HM_HELP_CONTENTS = HM_MSG_BASE + 5;
inline constexpr ULONG HM_KEYS_HELP = HM_MSG_BASE + 6;
// mp2 of HM_DISPLAY_HELP: mp1 is a panel id. Panel names are not supported.
inline constexpr ULONG HM_RESOURCEID = 0;
inline constexpr ULONG HM_PANELNAME = 1;

// Reads the help library named in *phinit and the help table, and makes a help instance.
// The library is looked for in $CORVANE_HELP_PATH (folders separated by ':') when that is set,
// else beside the executable and then in the installed data folder (share/corvane). Returns
// the instance and sets ulReturnCode to 0; when the library or the table cannot be read,
// returns NULLHANDLE and sets ulReturnCode to the HMERR_ value that says why.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit);
// Ends a help instance and its help window; its associations go with it.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Associates the instance with a frame: help for that frame and the windows it owns comes from
// the instance. hwndHelpInstance NULLHANDLE ends the frame's association.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The instance associated with hwndApp's frame (or with a frame that owns it), or NULLHANDLE.
HWND WinQueryHelpInstance(HWND hwndApp);
