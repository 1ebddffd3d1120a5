// The kernel's memory services: page reservations, commits and shared (giveable) blocks.
#pragma once

#include "pm/pmerr.h"
#include "pm/pmtypes.h"

using PID = ULONG;

// Access and allocation flags. A block is reserved in whole 4096-byte pages; pages are
// committed (PAG_COMMIT, at allocation or with DosSetMem) before they may be touched, and read
// as zero when committed. Touching a page that is only reserved, decommitted or a guard page
// faults. PAG_WRITE implies read access, as the processor's pages do.
inline constexpr ULONG PAG_READ = 0x00000001;
inline constexpr ULONG PAG_WRITE = 0x00000002;
inline constexpr ULONG PAG_EXECUTE = 0x00000004;
// A committed page that may not be touched at all. There are no exception handlers in this
// system to turn its first touch into growth, so every touch faults while the flag is set.
inline constexpr ULONG PAG_GUARD = 0x00000008;
inline constexpr ULONG PAG_COMMIT = 0x00000010;
inline constexpr ULONG PAG_DECOMMIT = 0x00000020;
// 16-bit tiling has no meaning on this host: accepted and ignored.
inline constexpr ULONG OBJ_TILE = 0x00000040;
// Shared blocks only: another access may be given (DosGiveSharedMem) or taken
// (DosGetSharedMem).
inline constexpr ULONG OBJ_GETTABLE = 0x00000100;
inline constexpr ULONG OBJ_GIVEABLE = 0x00000200;
// DosSetMem with PAG_COMMIT: commit with the access the block was allocated with.
inline constexpr ULONG PAG_DEFAULT = 0x00000400;

// Reported by DosQueryMem only.
inline constexpr ULONG PAG_SHARED = 0x00002000;
inline constexpr ULONG PAG_BASE = 0x00010000;

// Reserves cb bytes (rounded up to pages) with the access in flag (at least one of PAG_READ,
// PAG_WRITE, PAG_EXECUTE), committed at once when flag has PAG_COMMIT. Errors:
// ERROR_INVALID_PARAMETER (cb 0, no access, ppb NULL), ERROR_INVALID_FLAG (unknown or
// shared-only flags), ERROR_NOT_ENOUGH_MEMORY.
APIRET DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);

// Commits (PAG_COMMIT), decommits (PAG_DECOMMIT) or changes the access of the pages that hold
// pb .. pb + cb - 1, all inside one block. Committing a committed page, decommitting or
// changing an uncommitted one gives ERROR_ACCESS_DENIED and changes nothing;
// ERROR_INVALID_ADDRESS when the range leaves a block.
APIRET DosSetMem(PVOID pb, ULONG cb, ULONG flag);

// A shared block: as DosAllocMem, plus OBJ_GIVEABLE / OBJ_GETTABLE. pszName is NULL for an
// unnamed block or "\SHAREMEM\..." (case-blind) for a named one (ERROR_INVALID_NAME otherwise,
// ERROR_ALREADY_EXISTS when the name is taken). The caller holds one access.
APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
// Gives another access to a giveable block (ERROR_ACCESS_DENIED when it is not). Every process
// of this system is this process, so pid only has to be non-zero. flag is the access wanted
// (PAG_READ, PAG_WRITE, PAG_EXECUTE, PAG_GUARD).
APIRET DosGiveSharedMem(PVOID pb, PID pid, ULONG flag);
// Takes another access to a gettable block.
APIRET DosGetSharedMem(PVOID pb, ULONG flag);
// Takes another access to a named block (ERROR_FILE_NOT_FOUND when no block has the name).
APIRET DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag);

// Gives up one access to the block whose base is pb; the block's pages go when no access is
// left. ERROR_INVALID_ADDRESS for an address that is no block's base (a double free among
// them).
APIRET DosFreeMem(PVOID pb);

// Describes the pages from the one that holds pb: *pcb (in: bytes to look at, out: bytes of
// pages alike from the start of pb's page) and *pFlag (PAG_COMMIT when committed, the access,
// PAG_GUARD, PAG_SHARED, PAG_BASE for a block's first page). ERROR_INVALID_ADDRESS when pb is in
// no block.
APIRET DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag);
