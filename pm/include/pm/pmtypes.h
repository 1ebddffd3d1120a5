// Basic PM types, message-parameter packing and the small helpers every pm header builds on.
#pragma once

#include <cstddef>
#include <cstdint>

// Handles, sizes and counts keep PM's 32-bit widths. Message parameters and results are
// pointer-sized so that they can carry addresses (MPFROMP) on a 64-bit host.
using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = ULONG;
using FIXED = LONG;
using COLOR = LONG;
using ERRORID = ULONG;
using APIRET = ULONG;

using PVOID = void*;
using PPVOID = void**;
using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PBYTE = BYTE*;
using PLONG = LONG*;
using PULONG = ULONG*;
using PSHORT = SHORT*;
using PUSHORT = USHORT*;
using PBOOL = BOOL*;

using LHANDLE = ULONG;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HPS = LHANDLE;
using HATOMTBL = LHANDLE;
using ATOM = ULONG;
using HINI = LHANDLE;
using HMODULE = LHANDLE;
using HPOINTER = LHANDLE;
using HACCEL = LHANDLE;
using HRGN = LHANDLE;
using HBITMAP = LHANDLE;
using PHWND = HWND*;

using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// BOOL is a 32-bit ULONG and not the language's bool, so a nonzero result other than 1 passes an
// if but compares unequal to TRUE. Test such results for nonzero instead of against TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr LHANDLE NULLHANDLE = 0;

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

// Lower-left inclusive, upper-right exclusive, in PM's y-up coordinates.
struct RECTL {
    // Because the upper and right edges are exclusive, a width is xRight - xLeft with no 1 added:
    // 10 to 30 covers the 20 columns 10 to 29. Equal edges enclose nothing.
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

struct SIZEL {
    LONG cx;
    LONG cy;
};
using PSIZEL = SIZEL*;

// One window's placement, as WinSetWindowPos takes it and WM_FORMATFRAME fills it.
// Every field starts at zero, so that a designated initialiser names only the ones it sets.
struct SWP {
    // A designated initialiser must name the fields in declaration order, so cy comes before cx
    // and y before x, the reverse of the argument order of WinSetWindowPos.
    ULONG fl = 0;
    LONG cy = 0;
    LONG cx = 0;
    LONG y = 0;
    LONG x = 0;
    HWND hwndInsertBehind = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    ULONG ulReserved1 = 0;
    ULONG ulReserved2 = 0;
};
using PSWP = SWP*;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
using PQMSG = QMSG*;

// --- packing of message parameters -------------------------------------------------------

inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline MPARAM MPFROMHWND(HWND hwnd) { return reinterpret_cast<MPARAM>(std::uintptr_t{hwnd}); }
// Going through ULONG keeps the upper half of a 64-bit parameter zero: -1 travels as
// 0x00000000FFFFFFFF, and LONGFROMMP turns it back into -1.
inline MPARAM MPFROMLONG(LONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(static_cast<ULONG>(l)));
}
// A negative value fills just the low 16 bits. Packed here, -1 reads back as -1 with SHORT1FROMMP
// but as 65535 with LONGFROMMP.
inline MPARAM MPFROMSHORT(SHORT s) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(static_cast<USHORT>(s)));
}
// Each half is cut to 16 bits before they are joined; otherwise the sign bits of a negative s1
// would overwrite s2. MPFROM2SHORT(-1, 2) gives 0x0002FFFF.
inline MPARAM MPFROM2SHORT(int s1, int s2) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(
        static_cast<ULONG>(static_cast<USHORT>(s1)) | (static_cast<ULONG>(static_cast<USHORT>(s2)) << 16)));
}
inline MPARAM MPFROMCHAR(int c) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(static_cast<UCHAR>(c)));
}
// This is the layout of WM_CHAR's mp1: flags in the low word, then repeat count, then scan code.
// The values 0x0002, 1 and 0x48 give 0x48010002.
inline MPARAM MPFROMSH2CH(int s, int c1, int c2) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(
        static_cast<ULONG>(static_cast<USHORT>(s)) | (static_cast<ULONG>(static_cast<UCHAR>(c1)) << 16) |
        (static_cast<ULONG>(static_cast<UCHAR>(c2)) << 24)));
}

// This reader keeps the full pointer width, whereas the integer readers below cut to 32 bits or
// fewer. An address has to come back through here or PVOIDFROMMP.
inline std::uintptr_t ULONGPTRFROMMP(MPARAM mp) { return reinterpret_cast<std::uintptr_t>(mp); }
inline PVOID PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return static_cast<HWND>(ULONGPTRFROMMP(mp)); }
inline LONG LONGFROMMP(MPARAM mp) { return static_cast<LONG>(static_cast<ULONG>(ULONGPTRFROMMP(mp))); }
inline ULONG ULONGFROMMP(MPARAM mp) { return static_cast<ULONG>(ULONGPTRFROMMP(mp)); }
// The result is signed, so a value above 0x7FFF comes out negative: 0x8008 reads as -32760. Cast
// it to USHORT before comparing it with an id or flag constant.
inline SHORT SHORT1FROMMP(MPARAM mp) { return static_cast<SHORT>(ULONGPTRFROMMP(mp) & 0xFFFF); }
inline SHORT SHORT2FROMMP(MPARAM mp) { return static_cast<SHORT>((ULONGPTRFROMMP(mp) >> 16) & 0xFFFF); }
inline UCHAR CHAR1FROMMP(MPARAM mp) { return static_cast<UCHAR>(ULONGPTRFROMMP(mp) & 0xFF); }
inline UCHAR CHAR2FROMMP(MPARAM mp) { return static_cast<UCHAR>((ULONGPTRFROMMP(mp) >> 8) & 0xFF); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>((ULONGPTRFROMMP(mp) >> 16) & 0xFF); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>((ULONGPTRFROMMP(mp) >> 24) & 0xFF); }

// MRESULT and MPARAM are the same pointer type, so the result helpers reuse the parameter ones,
// and the compiler does not notice when the two are mixed up.
inline MRESULT MRFROMP(const void* p) { return const_cast<void*>(p); }
inline MRESULT MRFROMLONG(LONG l) { return MPFROMLONG(l); }
inline MRESULT MRFROMSHORT(SHORT s) { return MPFROMSHORT(s); }
inline MRESULT MRFROM2SHORT(int s1, int s2) { return MPFROM2SHORT(s1, s2); }
inline PVOID PVOIDFROMMR(MRESULT mr) { return mr; }
inline LONG LONGFROMMR(MRESULT mr) { return LONGFROMMP(mr); }
inline ULONG ULONGFROMMR(MRESULT mr) { return ULONGFROMMP(mr); }
inline SHORT SHORT1FROMMR(MRESULT mr) { return SHORT1FROMMP(mr); }
inline SHORT SHORT2FROMMR(MRESULT mr) { return SHORT2FROMMP(mr); }

// --- word and fixed-point helpers --------------------------------------------------------

inline constexpr ULONG MAKEULONG(int low, int high) {
    return static_cast<ULONG>(static_cast<USHORT>(low)) | (static_cast<ULONG>(static_cast<USHORT>(high)) << 16);
}
inline constexpr LONG MAKELONG(int low, int high) { return static_cast<LONG>(MAKEULONG(low, high)); }
// The bytes are joined as int and then narrowed, so low 0x34 and high 0x12 give 0x1234.
inline constexpr USHORT MAKEUSHORT(int low, int high) {
    return static_cast<USHORT>(static_cast<UCHAR>(low) | (static_cast<UCHAR>(high) << 8));
}
inline constexpr SHORT MAKESHORT(int low, int high) { return static_cast<SHORT>(MAKEUSHORT(low, high)); }
inline constexpr USHORT LOUSHORT(ULONG l) { return static_cast<USHORT>(l & 0xFFFF); }
inline constexpr USHORT HIUSHORT(ULONG l) { return static_cast<USHORT>(l >> 16); }
inline constexpr UCHAR LOUCHAR(USHORT w) { return static_cast<UCHAR>(w & 0xFF); }
inline constexpr UCHAR HIUCHAR(USHORT w) { return static_cast<UCHAR>(w >> 8); }
inline constexpr BYTE LOBYTE(USHORT w) { return LOUCHAR(w); }
inline constexpr BYTE HIBYTE(USHORT w) { return HIUCHAR(w); }

// 16.16 fixed point: integer part in the high word.
inline constexpr FIXED MAKEFIXED(int integer, int fraction) { return MAKELONG(fraction, integer); }
// For negative numbers this rounds down and the fraction stays positive. -1.5 is stored as
// 0xFFFE8000, which splits into -2 and 0x8000, and MAKEFIXED(-2, 0x8000) builds it again.
inline constexpr SHORT FIXEDINT(FIXED f) { return static_cast<SHORT>(HIUSHORT(static_cast<ULONG>(f))); }
inline constexpr USHORT FIXEDFRAC(FIXED f) { return LOUSHORT(static_cast<ULONG>(f)); }

// Kept so that PM-style declarations read as they do elsewhere; the calling convention is
// the platform's own.
#define EXPENTRY
#define APIENTRY
