// Resources: data that a program declares and registers under its module, loaded by id.
#pragma once

#include "pm/pmtypes.h"

// Resource types. The menu, accelerator, dialog and help-table forms are declared by the
// headers of the services that load them.
inline constexpr ULONG RT_POINTER = 1; // icons and pointers
inline constexpr ULONG RT_BITMAP = 2;
inline constexpr ULONG RT_MENU = 3;
inline constexpr ULONG RT_DIALOG = 4;
inline constexpr ULONG RT_STRING = 5;
inline constexpr ULONG RT_ACCELTABLE = 8;
inline constexpr ULONG RT_HELPTABLE = 18;
inline constexpr ULONG RT_HELPSUBTABLE = 19;

// A 16-colour picture: `cx` by `cy` pixels given as `cy` rows of `cx` characters, the top row
// first. '0'-'9' and 'A'-'F' pick an entry of `argbPalette` (0x00RRGGBB); in an icon '.' is a
// transparent pixel.
struct PMPALETTEIMAGE {
    LONG cx;
    LONG cy;
    const ULONG* argbPalette; // 16 entries
    const char* const* apszRows;
};

// An icon holds one image per size; whoever shows it picks the size that fits best.
struct PMICON {
    ULONG cImages;
    const PMPALETTEIMAGE* aImages;
};

// Registers `pData` (which must live as long as the program) as resource `idResource` of type
// `idType` in module `hmod` (NULLHANDLE: the program's own). A second registration of the same
// resource replaces the first. Returns FALSE for a null pointer.
BOOL PmRegisterResource(HMODULE hmod, ULONG idType, ULONG idResource, const void* pData);

// The registered data, or nullptr when there is none.
const void* PmQueryResource(HMODULE hmod, ULONG idType, ULONG idResource);

// Registers a resource while the program's static data is set up, so that a resource file of
// the program reads as a list of declarations:
//     static const PmResource icon(NULLHANDLE, RT_POINTER, ID_MAINWND, &icoMain);
struct PmResource {
    PmResource(HMODULE hmod, ULONG idType, ULONG idResource, const void* pData) {
        PmRegisterResource(hmod, idType, idResource, pData);
    }
};
