// The system clipboard: formats, opening and closing, data items and the clipboard viewer.
#pragma once

#include "pm/pmtypes.h"

#include <cstdint>

// Clipboard data are addresses of giveable memory blocks. On this 64-bit host an address does
// not fit the ULONG that PM uses for them, so the data are pointer-sized integers here.
using ULONGPTR = std::uintptr_t;

// Predefined formats: zero-terminated text, as plain text and as display text. Any other
// format number (an atom of the system atom table, as a private format) is accepted as is.
inline constexpr ULONG CF_TEXT = 1;
inline constexpr ULONG CF_DSPTEXT = 3;
// pm's own: an empty item of this format beside CF_TEXT says that the desktop's text is another
// program's automatic write, the text it wrote back on its own after merging a change (another
// instance of this program in automatic update). It comes only with a desktop change and goes
// when CF_TEXT is replaced. A text this program writes while its viewer handles WM_DRAWCLIPBOARD
// is such a write, and goes to the desktop so marked.
inline constexpr ULONG CF_AUTOMATICWRITE = 0x0100;

// The data is the address of a giveable block (DosAllocSharedMem with OBJ_GIVEABLE). The
// clipboard takes its own copy at once: for a text format the text up to its terminating zero,
// for any other format the block's committed bytes from that address on. The caller then gives
// up its own access with DosFreeMem.
inline constexpr ULONG CFI_POINTER = 0x0400;

// Opens the clipboard for this anchor block. An anchor block that has it open already may open
// it again: opens nest and the last matching WinCloseClipbrd releases it. While another anchor
// block has it open, FALSE with PMERR_CLIPBOARD_ALREADY_OPEN.
BOOL WinOpenClipbrd(HAB hab);

// Releases one open. When the last open is released and the contents changed since the
// clipboard was opened, the viewer receives WM_DRAWCLIPBOARD before this returns, with the
// clipboard already released so that the viewer can open it. A change made while the viewer is
// handling WM_DRAWCLIPBOARD is not announced again; it still reaches the desktop's clipboard, as
// an automatic write (see CF_AUTOMATICWRITE).
BOOL WinCloseClipbrd(HAB hab);

// Removes every item. The clipboard must be open for `hab`.
BOOL WinEmptyClipbrd(HAB hab);

// Replaces the item of format `fmt`; `rgfFmtInfo` must be CFI_POINTER. Only a change of CF_TEXT
// goes to the desktop's clipboard (as UTF-8 with LF line ends), when the clipboard is closed.
BOOL WinSetClipbrdData(HAB hab, ULONGPTR ulData, ULONG fmt, ULONG rgfFmtInfo);

// The address of the item of format `fmt`, readable until WinCloseClipbrd; 0 when there is none.
// A text item is always zero-terminated. A NUL that arrived inside the desktop's text is carried
// as U+2400 (SYMBOL FOR NULL), so that no reader of the C string loses what follows it.
ULONGPTR WinQueryClipbrdData(HAB hab, ULONG fmt);

// TRUE with the item's CFI_ flags when an item of format `fmt` is there; the clipboard need not
// be open.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);

// The format after `fmt` (0 to start) in ascending order of format number; 0 after the last.
// The clipboard must be open for `hab`.
ULONG WinEnumClipbrdFmts(HAB hab, ULONG fmt);

// Makes `hwndNewClipViewer` the one window told of changes (NULLHANDLE: no viewer). A viewer
// that is destroyed is no longer told, and WinQueryClipbrdViewer then returns NULLHANDLE.
BOOL WinSetClipbrdViewer(HAB hab, HWND hwndNewClipViewer);
HWND WinQueryClipbrdViewer(HAB hab);
