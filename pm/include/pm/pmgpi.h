// The graphics API: presentation spaces, colours, mixes, lines, boxes, text and bitmaps.
#pragma once

#include "pm/pmerr.h"
#include "pm/pmfont.h"
#include "pm/pmtypes.h"

// --- results ---------------------------------------------------------------------------------
inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_OK = 1;
inline constexpr LONG GPI_ALTERROR = -1;

// --- colours ---------------------------------------------------------------------------------
// In index mode a colour is an index into the logical colour table; in RGB mode it is
// 0x00RRGGBB. The negative values below mean the same in both modes.
inline constexpr LONG CLR_ERROR = -255;
inline constexpr LONG CLR_NOINDEX = -254; // GpiQueryPel: no pixel there
inline constexpr LONG CLR_FALSE = -5;     // all bits off
inline constexpr LONG CLR_TRUE = -4;      // all bits on
inline constexpr LONG CLR_DEFAULT = -3;   // neutral as a foreground, background as a background
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// GpiCreateLogColorTable options and formats.
inline constexpr ULONG LCOL_RESET = 0x0001;      // start again from the default table
inline constexpr ULONG LCOL_REALIZABLE = 0x0002; // accepted; every colour is realizable here
inline constexpr ULONG LCOL_PURECOLOR = 0x0004;  // accepted; there is no dithering here
inline constexpr LONG LCOLF_INDRGB = 1;          // alTable holds (index, RGB) pairs
inline constexpr LONG LCOLF_CONSECRGB = 2;       // alTable holds RGBs for lStart, lStart + 1...
inline constexpr LONG LCOLF_RGB = 3;             // RGB mode: colours are 0x00RRGGBB

// --- mixes -----------------------------------------------------------------------------------
inline constexpr LONG FM_ERROR = -1;
inline constexpr LONG FM_DEFAULT = 0; // FM_OVERPAINT
inline constexpr LONG FM_OVERPAINT = 2;
inline constexpr LONG FM_XOR = 4;
inline constexpr LONG FM_LEAVEALONE = 5;
inline constexpr LONG FM_INVERT = 12;

inline constexpr LONG BM_ERROR = -1;
inline constexpr LONG BM_DEFAULT = 0; // BM_LEAVEALONE
inline constexpr LONG BM_OVERPAINT = 2;
inline constexpr LONG BM_LEAVEALONE = 5;

// --- boxes -----------------------------------------------------------------------------------
inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;
inline constexpr LONG DRO_OUTLINEFILL = 3;

// --- text boxes ------------------------------------------------------------------------------
inline constexpr LONG TXTBOX_TOPLEFT = 0;
inline constexpr LONG TXTBOX_BOTTOMLEFT = 1;
inline constexpr LONG TXTBOX_TOPRIGHT = 2;
inline constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
inline constexpr LONG TXTBOX_CONCAT = 4; // where the next string would start
inline constexpr LONG TXTBOX_COUNT = 5;

// GpiCreateLogFont results.
inline constexpr LONG FONT_DEFAULT = 1; // the default font was taken
inline constexpr LONG FONT_MATCH = 2;   // the font asked for was found
inline constexpr LONG LCID_DEFAULT = 0;

// --- WinDrawText -----------------------------------------------------------------------------
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_QUERYEXTENT = 0x0002; // measure only: prcl becomes the text's extent
inline constexpr ULONG DT_UNDERSCORE = 0x0010;
inline constexpr ULONG DT_STRIKEOUT = 0x0020;
inline constexpr ULONG DT_TEXTATTRS = 0x0040; // use the PS's colours, ignore the arguments
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_MNEMONIC = 0x2000; // "~x" underlines x; "~~" draws one tilde
inline constexpr ULONG DT_WORDBREAK = 0x4000;
inline constexpr ULONG DT_ERASERECT = 0x8000;

// --- WinDrawBitmap ---------------------------------------------------------------------------
inline constexpr ULONG DBM_NORMAL = 0x0000;
inline constexpr ULONG DBM_STRETCH = 0x0004;

// --- colours and mixes -----------------------------------------------------------------------
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount,
                            const LONG* alTable);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);

// --- lines, boxes and pels -------------------------------------------------------------------
// Coordinates are the window's: origin at its lower left, y up, one unit per pixel. Lines
// include both end points.
BOOL GpiMove(HPS hps, const POINTL* pptl);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl);
LONG GpiLine(HPS hps, const POINTL* pptl);
LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptl);
// A box with corners at the current position and *pptl, both inside it; lHRound and lVRound
// are the full axes of the corner ellipses. The current position does not move.
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound);
LONG GpiSetPel(HPS hps, const POINTL* pptl);
// The colour at *pptl: an index of the table in index mode (the nearest entry when no entry
// matches exactly), RGB in RGB mode; CLR_NOINDEX outside the presentation space's pixels.
LONG GpiQueryPel(HPS hps, const POINTL* pptl);

// --- text ------------------------------------------------------------------------------------
// Text is drawn with its baseline's start at the point and moves the current position to where
// the next string would start. Glyphs are anti-aliased over what is there in the current
// colour (FM_LEAVEALONE draws none; the other mixes draw as FM_OVERPAINT), the character box
// in the back colour first when the back mix is BM_OVERPAINT.
LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG lCount, const CHAR* pchString);
LONG GpiCharString(HPS hps, LONG lCount, const CHAR* pchString);
// The corners of the text's box relative to the start of its baseline: TXTBOX_COUNT points.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, const CHAR* pchString, LONG lCount2,
                     PPOINTL aptlPoints);
LONG GpiCreateLogFont(HPS hps, const void* pName, LONG lLcid, const FATTRS* pfat);
BOOL GpiSetCharSet(HPS hps, LONG lLcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// --- bitmaps ---------------------------------------------------------------------------------
// A bitmap resource (RT_BITMAP, a PMPALETTEIMAGE) of module hmod; cx and cy 0 keep its size.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG cx, LONG cy);
BOOL GpiDeleteBitmap(HBITMAP hbm);

// --- window drawing helpers ------------------------------------------------------------------
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
// Draws the first line of cchText bytes (-1: up to the zero) into *prcl, clipped to it: up to
// the first line end, or with DT_WORDBREAK the words that fit. Returns the bytes used, line
// end and blanks at a break included: where the next line starts. clrFore and clrBack are
// colours of the current mode (DT_TEXTATTRS: the space's own colours instead).
LONG WinDrawText(HPS hps, LONG cchText, const CHAR* lpchText, PRECTL prcl, LONG clrFore,
                 LONG clrBack, ULONG flCmd);
// Draws pwrcSrc (NULL: all) of the bitmap with its lower left at *pptlDst, or stretched into
// the rectangle *pptlDst points to when fl has DBM_STRETCH.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst,
                   LONG clrFore, LONG clrBack, ULONG fl);
