// Atom tables: the system atom table that clipboard formats come from, and private tables.
#pragma once

#include "pm/pmtypes.h"

// An atom names a string in one table. The values are:
//   1 ... 0xBFFF      integer atoms, written "#n" (decimal); they need no entry, have no use
//                     count, and the predefined clipboard formats (CF_TEXT = 1 ...) are among
//                     them, so a string atom can never collide with one;
//   0xC000 ... 0xFFFF string atoms, one per distinct name in a table.
// Names are compared without regard to ASCII case and are kept as they were first added. A
// name is 1 to 255 bytes; "#" followed only by digits is an integer atom and must lie in the
// integer range.
inline constexpr ATOM MIN_INTEGER_ATOM = 0x0001;
inline constexpr ATOM MAX_INTEGER_ATOM = 0xBFFF;
inline constexpr ATOM MIN_STRING_ATOM = 0xC000;
inline constexpr ATOM MAX_STRING_ATOM = 0xFFFF;
inline constexpr ULONG MAX_ATOM_NAME_LENGTH = 255;

// The table shared by every program of the session; its handle never changes and it cannot
// be destroyed.
HATOMTBL WinQuerySystemAtomTable();

// A private table. The sizes are hints (initial bytes, hash buckets) and may be 0. Returns
// NULLHANDLE on failure.
HATOMTBL WinCreateAtomTable(ULONG cbInitial, ULONG cBuckets);
// Returns NULLHANDLE when the table was destroyed, otherwise the handle (PMERR_INVALID_ATOM_TABLE
// for the system table or a handle that is no table).
HATOMTBL WinDestroyAtomTable(HATOMTBL hAtomTbl);

// Adds a use of the name: a new string atom starts at use count 1, an existing one counts one
// more. Returns 0 on failure (PMERR_INVALID_ATOM_TABLE, PMERR_INVALID_ATOM_NAME,
// PMERR_INSUFFICIENT_MEMORY when every string atom value is taken).
ATOM WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
// The atom of the name without adding a use; 0 when the table has no such name
// (PMERR_ATOM_NOT_FOUND). An integer atom's name always finds its value.
ATOM WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
// Removes one use; the atom goes when its count reaches zero. Returns 0 on success, otherwise
// the atom (PMERR_INVALID_ATOM). Deleting an integer atom always succeeds.
ATOM WinDeleteAtom(HATOMTBL hAtomTbl, ATOM atom);

// Copies the name, cut to cchBufferMax - 1 bytes and zero-terminated, and returns the bytes
// copied without the terminator; 0 on failure. An integer atom's name is "#n".
ULONG WinQueryAtomName(HATOMTBL hAtomTbl, ATOM atom, PSZ pchBuffer, ULONG cchBufferMax);
// The name's length without the terminator; 0 on failure.
ULONG WinQueryAtomLength(HATOMTBL hAtomTbl, ATOM atom);
// The use count; 0 on failure, 0xFFFF for an integer atom (it is never counted).
ULONG WinQueryAtomUsage(HATOMTBL hAtomTbl, ATOM atom);
