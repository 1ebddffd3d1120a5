// The window manager's public API: windows, messages, the queue, timers, input, focus, pointer.
#pragma once

#include "pm/pmerr.h"
#include "pm/pmtypes.h"

// --- special window handles ------------------------------------------------------------------
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_OBJECT = 2;
// HWND_TOP and HWND_BOTTOM are places in the z-order, meant for hwndInsertBehind arguments; they
// do not name a window that could receive messages.
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;

// --- window styles ---------------------------------------------------------------------------
inline constexpr ULONG WS_VISIBLE = 0x80000000;
// The shared window styles all lie in the upper 16 bits, which leaves the lower half to each
// control class. That is why SPBS_ values can be ORed with these without a clash; a new shared
// style has to stay out of the low word.
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000;
inline constexpr ULONG WS_MINIMIZED = 0x01000000;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000;
inline constexpr ULONG WS_ANIMATE = 0x00400000;
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_MULTISELECT = 0x00040000;

// --- class styles ----------------------------------------------------------------------------
inline constexpr ULONG CS_MOVENOTIFY = 0x00000001;
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004;
inline constexpr ULONG CS_HITTEST = 0x00000008;
inline constexpr ULONG CS_PUBLIC = 0x00000010;
inline constexpr ULONG CS_FRAME = 0x00000020;
// From here on the class styles have the same bit values as the window styles of the same name,
// WS_CLIPCHILDREN to WS_SYNCPAINT. Change one side and the other has to follow.
inline constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG CS_PARENTCLIP = 0x08000000;
inline constexpr ULONG CS_SAVEBITS = 0x04000000;
inline constexpr ULONG CS_SYNCPAINT = 0x02000000;

// --- window messages -------------------------------------------------------------------------
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
inline constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
inline constexpr ULONG WM_HITTEST = 0x000C;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_SETSELECTION = 0x0010;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
// WM_CLOSE's mp1 when the session is ending (a signal asked the program to end): there is
// nobody to answer a question, so the window closes without asking one. 0 for every other
// close; a frame hands both parameters on to its client.
inline constexpr ULONG CLOSE_SESSIONEND = 1;
// WinGetMsg returns FALSE when it takes this message from the queue, which is what ends a message
// loop.
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
inline constexpr ULONG WM_SYSVALUECHANGED = 0x002D;
inline constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_VSCROLL = 0x0031;
inline constexpr ULONG WM_HSCROLL = 0x0032;
inline constexpr ULONG WM_INITMENU = 0x0033;
inline constexpr ULONG WM_MENUSELECT = 0x0034;
inline constexpr ULONG WM_MENUEND = 0x0035;
inline constexpr ULONG WM_DRAWITEM = 0x0036;
inline constexpr ULONG WM_MEASUREITEM = 0x0037;
inline constexpr ULONG WM_CONTROLPOINTER = 0x0038;
inline constexpr ULONG WM_QUERYDLGCODE = 0x003A;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_SUBSTITUTESTRING = 0x003C;
inline constexpr ULONG WM_MATCHMNEMONIC = 0x003D;
inline constexpr ULONG WM_SAVEAPPLICATION = 0x003E;
inline constexpr ULONG WM_FLASHWINDOW = 0x0040;
inline constexpr ULONG WM_FORMATFRAME = 0x0041;
inline constexpr ULONG WM_UPDATEFRAME = 0x0042;
inline constexpr ULONG WM_FOCUSCHANGE = 0x0043;
inline constexpr ULONG WM_SETBORDERSIZE = 0x0044;
inline constexpr ULONG WM_TRACKFRAME = 0x0045;
inline constexpr ULONG WM_MINMAXFRAME = 0x0046;
inline constexpr ULONG WM_SETICON = 0x0047;
inline constexpr ULONG WM_QUERYICON = 0x0048;
inline constexpr ULONG WM_SETACCELTABLE = 0x0049;
inline constexpr ULONG WM_QUERYACCELTABLE = 0x004A;
inline constexpr ULONG WM_TRANSLATEACCEL = 0x004B;
inline constexpr ULONG WM_QUERYTRACKINFO = 0x004C;
inline constexpr ULONG WM_QUERYBORDERSIZE = 0x004D;
inline constexpr ULONG WM_NEXTMENU = 0x004E;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
inline constexpr ULONG WM_QUERYFRAMEINFO = 0x0050;
inline constexpr ULONG WM_QUERYFOCUSCHAIN = 0x0051;
inline constexpr ULONG WM_OWNERPOSCHANGE = 0x0052;
inline constexpr ULONG WM_CALCFRAMERECT = 0x0053;
inline constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;
inline constexpr ULONG WM_ADJUSTFRAMEPOS = 0x0056;
inline constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;
inline constexpr ULONG WM_QUERYHELPINFO = 0x005B;
inline constexpr ULONG WM_SETHELPINFO = 0x005C;
inline constexpr ULONG WM_ERROR = 0x005D;
inline constexpr ULONG WM_RENDERFMT = 0x0060;
inline constexpr ULONG WM_RENDERALLFMTS = 0x0061;
inline constexpr ULONG WM_DESTROYCLIPBOARD = 0x0062;
inline constexpr ULONG WM_DRAWCLIPBOARD = 0x0067;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
// The button messages run in threes, down, up, double click, so button n starts at 0x0071 + 3 * (n
// - 1). For button 3 that gives 0x0077, 0x0078 and 0x0079. Code may rely on this spacing, so keep
// it.
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_BUTTON3DOWN = 0x0077;
inline constexpr ULONG WM_BUTTON3UP = 0x0078;
inline constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_MOUSEWHEEL = 0x007C;
inline constexpr ULONG WM_MOUSEFIRST = WM_MOUSEMOVE;
// The range covers 0x0070 to 0x0079. WM_MOUSEWHEEL (0x007C), the CLICK messages and the drag
// messages lie outside it, so a queue filter from WM_MOUSEFIRST to WM_MOUSELAST does not pick them
// up.
inline constexpr ULONG WM_MOUSELAST = WM_BUTTON3DBLCLK;
// The click messages are also three apart, so button n has 0x0413 + 3 * (n - 1).
inline constexpr ULONG WM_BUTTON1CLICK = 0x0413;
inline constexpr ULONG WM_BUTTON2CLICK = 0x0416;
inline constexpr ULONG WM_BUTTON3CLICK = 0x0419;
inline constexpr ULONG WM_BEGINDRAG = 0x0420;
inline constexpr ULONG WM_ENDDRAG = 0x0421;
inline constexpr ULONG WM_CONTEXTMENU = 0x0424;
inline constexpr ULONG WM_CONTEXTHELP = 0x0425;
// A program's private messages start here. The message numbers defined above, and the control
// ranges listed below, stay under 0x1000, so WM_USER + n cannot be mistaken for one of them.
inline constexpr ULONG WM_USER = 0x1000;
// Control messages use these ranges, kept free here: BM_ 0x0120-0x012F, EM_ 0x0140-0x015F,
// LM_ 0x0160-0x017F, MM_ 0x0180-0x019F, SBM_ 0x01A0-0x01AF, MLM_ 0x01B0-0x01EF,
// SPBM_ 0x0200-0x021F.

// Sent to a window that may hold a menu in menu mode: mp1 TRUE dismisses the menu. Any other
// window ignores it, so a caller need not know which kind the focus window is.
inline constexpr ULONG MM_ENDMENUMODE = 0x0186;

// --- WM_COMMAND / WM_SYSCOMMAND --------------------------------------------------------------
// mp2 of WM_COMMAND: MPFROM2SHORT(source, pointer-caused).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_FONTDLG = 4;
inline constexpr USHORT CMDSRC_FILEDLG = 5;
// Zero is also what a WM_COMMAND with an empty mp2 yields, so a command sent without a source
// counts as this one.
inline constexpr USHORT CMDSRC_OTHER = 0;
// These values have the top bit set, so SHORT1FROMMP returns them as negative numbers: SC_CLOSE
// arrives as -32764. Cast to USHORT before a comparison or a switch.
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_NEXT = 0x8005;
inline constexpr USHORT SC_APPMENU = 0x8006;
inline constexpr USHORT SC_SYSMENU = 0x8007;
inline constexpr USHORT SC_RESTORE = 0x8008;
inline constexpr USHORT SC_NEXTFRAME = 0x8009;
// The numbering jumps from 0x8009 to 0x8010 because the values are hexadecimal and not
// consecutive. Do not loop over the commands or use them as table indexes.
inline constexpr USHORT SC_NEXTWINDOW = 0x8010;
inline constexpr USHORT SC_TASKMANAGER = 0x8011;
inline constexpr USHORT SC_HELPKEYS = 0x8012;
inline constexpr USHORT SC_HELPINDEX = 0x8013;
inline constexpr USHORT SC_HELPEXTENDED = 0x8014;
inline constexpr USHORT SC_HIDE = 0x8017;

// --- frame control ids -----------------------------------------------------------------------
inline constexpr USHORT FID_SYSMENU = 0x8002;
// The FID_ and SC_ numbers overlap, for instance FID_TITLEBAR and SC_MAXIMIZE are both 0x8003.
// They do not conflict because one is a window id and the other a command value, but they must not
// share a switch.
inline constexpr USHORT FID_TITLEBAR = 0x8003;
inline constexpr USHORT FID_MINMAX = 0x8004;
inline constexpr USHORT FID_MENU = 0x8005;
inline constexpr USHORT FID_VERTSCROLL = 0x8006;
inline constexpr USHORT FID_HORZSCROLL = 0x8007;
inline constexpr USHORT FID_CLIENT = 0x8008;

// --- scroll bar notifications (SHORT2FROMMP(mp2) of WM_HSCROLL / WM_VSCROLL) ---------------
inline constexpr USHORT SB_LINEUP = 1;
inline constexpr USHORT SB_LINEDOWN = 2;
// The horizontal names repeat the values of the vertical ones, so the message, WM_HSCROLL or
// WM_VSCROLL, tells the direction. Using SB_LINEUP and SB_LINELEFT as cases of the same switch
// does not compile.
inline constexpr USHORT SB_LINELEFT = 1;
inline constexpr USHORT SB_LINERIGHT = 2;
inline constexpr USHORT SB_PAGEUP = 3;
inline constexpr USHORT SB_PAGEDOWN = 4;
inline constexpr USHORT SB_PAGELEFT = 3;
inline constexpr USHORT SB_PAGERIGHT = 4;
// SB_SLIDERTRACK comes repeatedly while the slider is dragged and SB_SLIDERPOSITION once it is let
// go. A window that is costly to redraw can ignore the first and act on the second.
inline constexpr USHORT SB_SLIDERTRACK = 5;
inline constexpr USHORT SB_SLIDERPOSITION = 6;
inline constexpr USHORT SB_ENDSCROLL = 7;

// --- WM_HITTEST results ----------------------------------------------------------------------
inline constexpr LONG HT_NORMAL = 0;
// The special results are negative, so read them through a signed type: LONGFROMMR for the
// WM_HITTEST result, SHORT1FROMMP for the copy in a mouse message's mp2. Read as USHORT,
// HT_TRANSPARENT would be 65535.
inline constexpr LONG HT_TRANSPARENT = -1;
inline constexpr LONG HT_DISCARD = -2;
inline constexpr LONG HT_ERROR = -3;

// --- WinSetWindowPos flags (SWP.fl) ----------------------------------------------------------
inline constexpr ULONG SWP_SIZE = 0x0001;
// The flags say which arguments count: SWP_MOVE for x and y, SWP_SIZE for cx and cy, SWP_ZORDER
// for hwndInsertBehind. Coordinates passed without their flag are ignored, so a zero there does no
// harm.
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_NOREDRAW = 0x0020;
inline constexpr ULONG SWP_NOADJUST = 0x0040;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;
inline constexpr ULONG SWP_EXTSTATECHANGE = 0x0200;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;
inline constexpr ULONG SWP_FOCUSACTIVATE = 0x2000;
inline constexpr ULONG SWP_FOCUSDEACTIVATE = 0x4000;
inline constexpr ULONG SWP_NOAUTOCLOSE = 0x8000;

// --- WinQueryWindow ---------------------------------------------------------------------------
inline constexpr LONG QW_NEXT = 0;
// QW_NEXT and QW_PREV walk the siblings in z-order, while QW_TOP and QW_BOTTOM start from the
// children of the given window. Enumerating children therefore begins with QW_TOP and goes on with
// QW_NEXT until NULLHANDLE comes back.
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_BOTTOM = 3;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_NEXTTOP = 6;
inline constexpr LONG QW_PREVTOP = 7;
inline constexpr LONG QW_FRAMEOWNER = 8;

// --- window words: offsets >= 0 are the user's bytes (QWL_USER, then the class's bytes) ----
inline constexpr LONG QWL_USER = 0;
// The system's words have negative indexes, so they cannot collide with the byte offsets of the
// window's own data. The prefix tells the accessor: QWS_ for the UShort functions, QWL_ for ULong,
// QWP_ for Ptr.
inline constexpr LONG QWS_ID = -1;
inline constexpr LONG QWL_STYLE = -2;
// The window procedure is an address and needs the Ptr accessors. A ULONG has 32 bits and would
// cut it short on a 64-bit host.
inline constexpr LONG QWP_PFNWP = -3;
inline constexpr LONG QWL_HMQ = -4;
// Where SWP_RESTORE puts a minimized or maximized window (WinQueryWindowUShort, read only).
inline constexpr LONG QWS_XRESTORE = -10;
// The accessor returns a USHORT, so a negative coordinate appears as its 16-bit pattern, -8 as
// 65528, until it is cast to SHORT.
inline constexpr LONG QWS_YRESTORE = -11;
inline constexpr LONG QWS_CXRESTORE = -12;
inline constexpr LONG QWS_CYRESTORE = -13;

// --- WM_CHAR: mp1 = fs | repeat << 16 | scan << 24; mp2 = character | vkey << 16 ------------
// The character is a UTF-16 code unit of the typed text: a character beyond U+FFFF arrives as
// two WM_CHAR messages, high surrogate first, both flagged KC_CHAR.
inline constexpr USHORT KC_NONE = 0x0000;
// KC_CHAR and KC_VIRTUALKEY tell which half of mp2 holds something. Check the flag first, since
// the character or the key code means nothing without it.
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
// A key sends WM_CHAR when it goes down and again when it goes up. A handler that does not test
// KC_KEYUP acts twice on each keystroke.
inline constexpr USHORT KC_KEYUP = 0x0040;
// The key was already down before this message, which is how auto-repeat can be told from a first
// press.
inline constexpr USHORT KC_PREVDOWN = 0x0080;
inline constexpr USHORT KC_LONEKEY = 0x0100;
inline constexpr USHORT KC_DEADKEY = 0x0200;
inline constexpr USHORT KC_COMPOSITE = 0x0400;
inline constexpr USHORT KC_INVALIDCOMP = 0x0800;
inline constexpr USHORT KC_TOGGLE = 0x1000;
inline constexpr USHORT KC_INVALIDCHAR = 0x2000;

// The cast back to USHORT undoes the sign that SHORT1FROMMP gives, so the flags can be compared
// with the KC_ constants as unsigned values.
inline USHORT CHARMSG_FS(MPARAM mp1) {
    return static_cast<USHORT>(SHORT1FROMMP(mp1));
}
// Bits 16 to 23 of mp1. For mp1 = 0x48010002 this gives 1, CHARMSG_SCANCODE gives 0x48 and
// CHARMSG_FS gives KC_VIRTUALKEY.
inline UCHAR CHARMSG_REPEAT(MPARAM mp1) {
    return CHAR3FROMMP(mp1);
}
inline UCHAR CHARMSG_SCANCODE(MPARAM mp1) {
    return CHAR4FROMMP(mp1);
}
// Without the cast a code unit from 0x8000 up, which includes both kinds of surrogate, would be
// negative and fail a range test such as 0xD800 to 0xDBFF.
inline USHORT CHARMSG_CHR(MPARAM mp2) {
    return static_cast<USHORT>(SHORT1FROMMP(mp2));
}
inline USHORT CHARMSG_VKEY(MPARAM mp2) {
    return static_cast<USHORT>(SHORT2FROMMP(mp2));
}

// --- virtual keys ----------------------------------------------------------------------------
inline constexpr USHORT VK_BUTTON1 = 0x01;
// Virtual keys are a numbering of their own and not character codes: VK_SPACE is 0x10 while the
// space character is 0x20, which as a virtual key is VK_F1. Compare these with CHARMSG_VKEY and
// not with CHARMSG_CHR.
inline constexpr USHORT VK_BUTTON2 = 0x02;
inline constexpr USHORT VK_BUTTON3 = 0x03;
inline constexpr USHORT VK_BREAK = 0x04;
inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
// This is the Enter key of the main keyboard; VK_ENTER below is the one on the numeric keypad.
// Code that reacts to Enter usually has to accept both.
inline constexpr USHORT VK_NEWLINE = 0x08;
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_CTRL = 0x0A;
inline constexpr USHORT VK_ALT = 0x0B;
inline constexpr USHORT VK_ALTGRAF = 0x0C;
inline constexpr USHORT VK_PAUSE = 0x0D;
inline constexpr USHORT VK_CAPSLOCK = 0x0E;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_PRINTSCRN = 0x19;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_SCRLLOCK = 0x1C;
inline constexpr USHORT VK_NUMLOCK = 0x1D;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_SYSRQ = 0x1F;
inline constexpr USHORT VK_F1 = 0x20; // VK_F1 + n - 1 is VK_Fn, up to F24
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F4 = 0x23;
inline constexpr USHORT VK_F5 = 0x24;
inline constexpr USHORT VK_F6 = 0x25;
inline constexpr USHORT VK_F7 = 0x26;
inline constexpr USHORT VK_F8 = 0x27;
inline constexpr USHORT VK_F9 = 0x28;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_F11 = 0x2A;
inline constexpr USHORT VK_F12 = 0x2B;
// F13 to F23 have no names of their own and are reached by the rule given at VK_F1: F24 is 0x20 +
// 24 - 1 = 0x37.
inline constexpr USHORT VK_F24 = 0x37;

// Mouse messages: mp1 = MPFROM2SHORT(x, y) in the receiving window's coordinates;
// mp2 = MPFROM2SHORT(hit-test result, KC_SHIFT/KC_CTRL/KC_ALT flags). WM_CONTEXTMENU: mp1 the
// pointer position (0, 0 when from the keyboard), mp2 = MPFROM2SHORT(0, TRUE when the pointer
// caused it, FALSE for the keyboard).
// WM_MOUSEWHEEL: mp1 as above, mp2 = MPFROM2SHORT(notches, KC_ flags).

// --- WinPeekMsg ------------------------------------------------------------------------------
inline constexpr ULONG PM_REMOVE = 0x0001;
// This is zero, the absence of PM_REMOVE, so it cannot be tested with a bitwise and. Test
// PM_REMOVE instead.
inline constexpr ULONG PM_NOREMOVE = 0x0000;

// --- timers ----------------------------------------------------------------------------------
inline constexpr ULONG TID_USERMAX = 0x7FFF; // ids above this are the system's own

// --- system pointers -------------------------------------------------------------------------
inline constexpr LONG SPTR_ARROW = 1;
inline constexpr LONG SPTR_TEXT = 2;
inline constexpr LONG SPTR_WAIT = 3;
inline constexpr LONG SPTR_SIZE = 4;
inline constexpr LONG SPTR_MOVE = 5;
inline constexpr LONG SPTR_SIZENWSE = 6;
inline constexpr LONG SPTR_SIZENESW = 7;
inline constexpr LONG SPTR_SIZEWE = 8;
inline constexpr LONG SPTR_SIZENS = 9;
inline constexpr LONG SPTR_ILLEGAL = 18;

// --- system values (WinQuerySysValue) --------------------------------------------------------
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
// The double-click time is in milliseconds, whereas the two values after it are distances in
// pixels.
inline constexpr LONG SV_DBLCLKTIME = 1;
inline constexpr LONG SV_CXDBLCLK = 2;
inline constexpr LONG SV_CYDBLCLK = 3;
inline constexpr LONG SV_CXBORDER = 26;
inline constexpr LONG SV_CYBORDER = 27;
inline constexpr LONG SV_CXSIZEBORDER = 30;
inline constexpr LONG SV_CYSIZEBORDER = 31;
inline constexpr LONG SV_CYTITLEBAR = 34;
inline constexpr LONG SV_CXVSCROLL = 36;
inline constexpr LONG SV_CYHSCROLL = 37;
inline constexpr LONG SV_CYMENU = 40;
inline constexpr LONG SV_CXMINMAXBUTTON = 24;
inline constexpr LONG SV_CYMINMAXBUTTON = 25;

// --- presentation parameters -----------------------------------------------------------------
inline constexpr ULONG PP_FOREGROUNDCOLOR = 1;
// In each colour pair the index form is the id of the RGB form plus one. Do not tell them apart by
// odd and even: that holds up to PP_BORDERCOLORINDEX, but PP_ACTIVECOLOR is 18 and its index form
// 19.
inline constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
inline constexpr ULONG PP_BACKGROUNDCOLOR = 3;
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
inline constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
inline constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
inline constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
inline constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
inline constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
inline constexpr ULONG PP_DISABLEDFOREGROUNDCOLORINDEX = 10;
inline constexpr ULONG PP_DISABLEDBACKGROUNDCOLOR = 11;
inline constexpr ULONG PP_DISABLEDBACKGROUNDCOLORINDEX = 12;
inline constexpr ULONG PP_BORDERCOLOR = 13;
inline constexpr ULONG PP_BORDERCOLORINDEX = 14;
inline constexpr ULONG PP_FONTNAMESIZE = 15;
inline constexpr ULONG PP_FONTHANDLE = 16;
inline constexpr ULONG PP_ACTIVECOLOR = 18;
inline constexpr ULONG PP_ACTIVECOLORINDEX = 19;
inline constexpr ULONG PP_INACTIVECOLOR = 20;
inline constexpr ULONG PP_INACTIVECOLORINDEX = 21;
// Ids from here up are for a program's own parameters, clear of the system ids above, which end at
// 21.
inline constexpr ULONG PP_USER = 0x8000;

// Flags of WinQueryPresParam. Without QPF_NOINHERIT a value missing on the window is looked up
// on its owner, or its parent when it has no owner, and so on up to the desktop.
// The colour-index conversions (QPF_ID1COLORINDEX, QPF_ID2COLORINDEX, QPF_PURERGBCOLOR) need
// the default colour table of the drawing code and are refused (PMERR_INVALID_FLAG) for now.
inline constexpr ULONG QPF_NOINHERIT = 0x0001;
inline constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
inline constexpr ULONG QPF_ID2COLORINDEX = 0x0004;
inline constexpr ULONG QPF_PURERGBCOLOR = 0x0008;
// The union of the four flags, 1 + 2 + 4 + 8 = 0x000F. A new flag has to be added here too, or a
// check against this mask will reject it.
inline constexpr ULONG QPF_VALIDFLAGS = 0x000F;

// --- window parameters (WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS) --------------------------
inline constexpr ULONG WPM_TEXT = 0x0001;
inline constexpr ULONG WPM_CTLDATA = 0x0002;
inline constexpr ULONG WPM_PRESPARAMS = 0x0004;
// The CCH and CB flags ask for a length alone. A caller can query the size first, allocate the
// buffer and then ask for the contents with WPM_TEXT, WPM_CTLDATA or WPM_PRESPARAMS.
inline constexpr ULONG WPM_CCHTEXT = 0x0008;
inline constexpr ULONG WPM_CBCTLDATA = 0x0010;
inline constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

struct WNDPARAMS {
    // Holds the WPM_ flags that tell which of the following fields take part in the message. The
    // others should not be read, as the struct has no default values.
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS*;

// mp2 of WM_CREATE points at this.
struct CREATESTRUCT {
    // The fields are the arguments of WinCreateWindow in reverse order, from pPresParams back to
    // hwndParent. Keep the two in step when either changes.
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

// Presentation parameters as WinCreateWindow takes them: cb bytes of PARAM records, each
// id, cb and cb bytes of value.
struct PARAM {
    ULONG id;
    // Counts the value alone, without id and cb. The next record starts 8 + cb bytes after this
    // one, so a 4-byte colour takes 12 bytes in all.
    ULONG cb;
    // The bound of 1 is a placeholder for cb bytes. sizeof(PARAM) is 12 because of padding, so it
    // must not be used to step through records or to compute their size.
    BYTE ab[1];
};
struct PRESPARAMS {
    // The size of the records that follow, without this field itself. A 4-byte colour (12 bytes)
    // and a 7-byte font name (15 bytes) give 27, and the whole block takes 31.
    ULONG cb;
    // Only the first record can be reached by index, since records vary in length; step by bytes
    // to the next. After a value of odd length the next record is not aligned, so copy its fields
    // out instead of reading them through a PARAM pointer.
    PARAM aparam[1];
};
using PPRESPARAMS = PRESPARAMS*;

// --- anchor block and queue ------------------------------------------------------------------
HAB WinInitialize(ULONG flOptions);
// Comes last, undoing WinInitialize. The usual order is anchor block, queue, windows, message
// loop, and then the same backwards: WinDestroyWindow, WinDestroyMsgQueue, WinTerminate.
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
// The BOOL and handle results of the other calls say merely that something failed; the PMERR_ code
// for it comes from here. Ask straight after the failing call, before another one can replace it.
ERRORID WinGetLastError(HAB hab);
HAB WinQueryAnchorBlock(HWND hwnd);

// --- classes and windows ---------------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
// The parent decides where the window lies and is clipped, the owner gets its notifications such
// as WM_CONTROL. The new window stays hidden unless flStyle has WS_VISIBLE or it is shown later.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryDesktopWindow(HAB hab, ULONG hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
// Converts cwpt points in place. A RECTL has its four LONGs in the order of two points, lower left
// and then upper right, so a rectangle is mapped by passing it with a count of 2.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

// --- window words, procedures, text, state --------------------------------------------------
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
// Zero may be the stored value as well as the sign of a failure, so the result alone cannot tell
// the two apart.
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
// The pointer takes sizeof(void*) bytes of the window's data, 8 on a 64-bit host. The cbWindowData
// given to WinRegisterClass has to leave room for that, and the next field's offset has to skip
// it.
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
// Returns the previous procedure. Keep it and pass on to it the messages the new one does not
// handle, or the control loses its own behaviour.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// cchBufferMax includes the terminating zero, so a buffer for the whole text needs
// WinQueryWindowTextLength + 1 bytes; a smaller one gets the text cut off.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
// Changes just the bits set in flMask, taking their new values from flData. With mask WS_GROUP |
// WS_TABSTOP and data WS_TABSTOP, the first is cleared, the second set and the rest of the style
// kept.
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask);

// --- messages --------------------------------------------------------------------------------
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Returns before the message is handled, unlike WinSendMsg. An address in mp1 or mp2 must
// therefore stay valid until the receiver has run, which rules out the caller's local variables.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits until a message is there. Filter values of 0 and 0 let every message through, and FALSE
// means WM_QUIT.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
// Looks without waiting and returns FALSE when nothing matches. With PM_NOREMOVE the message stays
// queued, so a loop that does not also remove it sees the same one again.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
// A window procedure hands on the messages it does not handle and returns this result. Swallowing
// them would lose default behaviour such as the answer to a close request.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);

// --- timers ----------------------------------------------------------------------------------
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
// Milliseconds in 32 bits, wrapping to zero after about 49.7 days. Subtract two times as ULONG,
// which stays right across the wrap: 5 - 0xFFFFFFFB is 10.
ULONG WinGetCurrentTime(HAB hab);

// --- invalidation ----------------------------------------------------------------------------
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
// Has a pending update region painted now instead of when the queue runs empty. It does nothing
// when no part of the window is invalid.
BOOL WinUpdateWindow(HWND hwnd);

// --- presentation spaces of windows ------------------------------------------------------------
// A space for drawing in the window at once, clipped to its visible part; end it with
// WinReleasePS.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// For WM_PAINT: a space clipped to the visible part of the window's update region, which it
// validates; *prclPaint (may be NULL) receives the update region's bounding rectangle. hps
// must be NULLHANDLE. End it with WinEndPaint.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);

// --- position and size -----------------------------------------------------------------------
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinSetMultWindowPos(HAB hab, const SWP* pswp, ULONG cswp);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
// The rectangle is in the window's own coordinates, so its lower left corner is 0, 0. For the
// place within the parent use WinQueryWindowPos.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// --- focus, activation, capture, pointer -----------------------------------------------------
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
// While a window holds the capture it gets the mouse messages even when the pointer is outside it.
// Pass NULLHANDLE to release it, or other windows go without mouse input.
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);

// --- presentation parameters -----------------------------------------------------------------
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
// Looks for either of two ids, typically the RGB and the index form of a colour, and reports
// through pulId which one it found. The result is the number of bytes copied, 0 when there is no
// such parameter.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);
