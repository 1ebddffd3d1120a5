// What a control answers to WM_QUERYDLGCODE: the kind of control it is, so that a dialog's
// keyboard handling knows which keys to leave to it and which controls take part in
// default-button, arrow and mnemonic moves.
#pragma once

#include "pm/pmtypes.h"

inline constexpr ULONG DLGC_ENTRYFIELD = 0x0001; // an entry field: takes typed characters
inline constexpr ULONG DLGC_BUTTON = 0x0002;     // any button
inline constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
inline constexpr ULONG DLGC_STATIC = 0x0008;     // never takes the focus; its mnemonic moves on
inline constexpr ULONG DLGC_DEFAULT = 0x0010;    // the default push button
inline constexpr ULONG DLGC_PUSHBUTTON = 0x0020; // a push button that is not the default
inline constexpr ULONG DLGC_CHECKBOX = 0x0040;
inline constexpr ULONG DLGC_SCROLLBAR = 0x0080;
inline constexpr ULONG DLGC_MENU = 0x0100;
inline constexpr ULONG DLGC_TABONCLICK = 0x0200;
inline constexpr ULONG DLGC_MLE = 0x0400;
inline constexpr ULONG DLGC_HASSETSEL = 0x0800; // selects its whole text on EM_SETSEL
inline constexpr ULONG DLGC_SPINBUTTON = 0x1000;
inline constexpr ULONG DLGC_LISTBOX = 0x2000;

// WM_MATCHMNEMONIC: mp1 = the typed character (UTF-16 code unit). A control whose text marks
// that letter with "~" (ignoring case) answers TRUE.
