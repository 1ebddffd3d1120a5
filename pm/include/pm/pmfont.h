// Font descriptions of the PM API: FATTRS (a font asked for) and FONTMETRICS (a font got).
#pragma once

#include "pm/pmtypes.h"

// Face names are zero-terminated in a fixed field of this size, so at most 31 characters.
inline constexpr int FACESIZE = 32;

// fsSelection of FATTRS: the attributes applied to the face.
inline constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
inline constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FATTR_SEL_OUTLINE = 0x0008;
inline constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
inline constexpr USHORT FATTR_SEL_BOLD = 0x0020;

// fsType of FATTRS.
inline constexpr USHORT FATTR_TYPE_KERNING = 0x0004;
inline constexpr USHORT FATTR_TYPE_MBCS = 0x0008;
inline constexpr USHORT FATTR_TYPE_DBCS = 0x0010;
inline constexpr USHORT FATTR_TYPE_ANTIALIASED = 0x0020;

// fsFontUse of FATTRS: how the caller means to use the font.
inline constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
inline constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0004;
inline constexpr USHORT FATTR_FONTUSE_TRANSFORMABLE = 0x0008;

// A font as a program asks for it (MLM_SETFONT, the font dialog) and as a control reports it
// (MLM_QUERYFONT).
//
// On input the size is taken from lMaxBaselineExt, the wanted line height in device pixels:
// every face here is scalable, and the point size whose line height is nearest to it is used
// (the smaller one on a tie). When lMaxBaselineExt is 0, lAveCharWidth picks the size the same
// way by average character width; when both are 0, the default size is used. szFacename is a
// PM face name ("Helv", "Courier") or an installed family name; an unknown one gives the
// default face. lMatch, idRegistry, usCodePage and fsType are accepted and not used.
//
// On output lMaxBaselineExt and lAveCharWidth are the font's own metrics, fsFontUse has
// FATTR_FONTUSE_OUTLINE for a scalable face and usCodePage is 1208 (UTF-8), the encoding of
// all text in this system.
struct FATTRS {
    USHORT usRecordLength; // sizeof(FATTRS); other values are refused
    USHORT fsSelection;    // FATTR_SEL_ bits
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;    // FATTR_TYPE_ bits
    USHORT fsFontUse; // FATTR_FONTUSE_ bits
};
using PFATTRS = FATTRS*;

// fsType of FONTMETRICS.
inline constexpr USHORT FM_TYPE_FIXED = 0x0001;
inline constexpr USHORT FM_TYPE_LICENSED = 0x0002;
inline constexpr USHORT FM_TYPE_KERNING = 0x0004;

// fsDefn of FONTMETRICS.
inline constexpr USHORT FM_DEFN_OUTLINE = 0x0001;
inline constexpr USHORT FM_DEFN_GENERIC = 0x0008;

// fsSelection of FONTMETRICS uses the same bit values as FATTRS.
inline constexpr USHORT FM_SEL_ITALIC = 0x0001;
inline constexpr USHORT FM_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FM_SEL_OUTLINE = 0x0008;
inline constexpr USHORT FM_SEL_STRIKEOUT = 0x0010;
inline constexpr USHORT FM_SEL_BOLD = 0x0020;

// The metrics of a realised font (GpiQueryFontMetrics, the font dialog's preview). Distances
// are in device pixels; ascenders and positions are measured up from the baseline, descenders
// down from it, so all of them are positive for ordinary faces.
struct FONTMETRICS {
    CHAR szFamilyname[FACESIZE]; // the installed family that draws the font, e.g. "DejaVu Sans"
    CHAR szFacename[FACESIZE];   // the PM face name asked for, e.g. "Helv"
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading; // lMaxBaselineExt - lEmHeight
    LONG lExternalLeading; // the face's recommended gap between lines
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt; // lMaxAscender + lMaxDescender: the line height
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass; // 1..9, 5 normal, 7 bold
    USHORT usWidthClass;  // 1..9, 5 normal
    SHORT sXDeviceRes;    // dots per inch
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize; // decipoints
    SHORT sMinimumPointSize; // decipoints
    SHORT sMaximumPointSize; // decipoints
    USHORT fsType;           // FM_TYPE_ bits
    USHORT fsDefn;           // FM_DEFN_ bits
    USHORT fsSelection;      // FM_SEL_ bits
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition; // below the baseline
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition; // above the baseline
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
};
using PFONTMETRICS = FONTMETRICS*;
