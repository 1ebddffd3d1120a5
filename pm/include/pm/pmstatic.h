// The static control: WC_STATIC and its styles.
#pragma once

#include "pm/pmtypes.h"

inline constexpr PCSZ WC_STATIC = "#5";

// --- styles: one kind in the low bits, plus DT_ flags (pm/pmgpi.h) for SS_TEXT ---------------
// SS_TEXT draws its text with WinDrawText in the style's DT_LEFT / DT_CENTER / DT_RIGHT,
// DT_TOP / DT_VCENTER / DT_BOTTOM, DT_MNEMONIC and DT_WORDBREAK (then line after line);
// SS_GROUPBOX a frame with the text in its top edge; SS_ICON and SS_BITMAP the pointer or
// bitmap resource of the program's own module that the text names: the byte 0xFF followed by
// the 16-bit resource id (low byte first), or "#id"; SS_*RECT fill and SS_*FRAME outline the
// window in the foreground, background or halftone (shadow) colour.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_BITMAP = 0x0004;
inline constexpr ULONG SS_FGNDRECT = 0x0005;
inline constexpr ULONG SS_HALFTONERECT = 0x0006;
inline constexpr ULONG SS_BKGNDRECT = 0x0007;
inline constexpr ULONG SS_FGNDFRAME = 0x0008;
inline constexpr ULONG SS_HALFTONEFRAME = 0x0009;
inline constexpr ULONG SS_BKGNDFRAME = 0x000A;
inline constexpr ULONG SS_KINDMASK = 0x000F;

// Colours come from PP_FOREGROUNDCOLOR and PP_BACKGROUNDCOLOR (own or inherited: the dialog's
// colours reach its statics) and the font from PP_FONTNAMESIZE. A static never takes the
// focus and answers WM_QUERYDLGCODE with DLGC_STATIC.
