// Resources: data that a program declares and registers under its module, loaded by id.
#pragma once

#include "pm/pmtypes.h"

// Resource types, as PM numbers them.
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
// transparent pixel. Registered on its own, it is a bitmap (RT_BITMAP).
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

// A string resource (RT_STRING), read with WinLoadString.
struct PMSTRINGRES {
    PCSZ psz;
};

// Every resource form names its resource type here, next to its declaration (the menu, dialog,
// accelerator and help-table forms in the headers of the services that load them). A form
// without a type cannot be registered or queried: the mistake is a compile error, never a cast.
template <class Form>
struct PmResourceType;
template <>
struct PmResourceType<PMPALETTEIMAGE> {
    static constexpr ULONG value = RT_BITMAP;
};
template <>
struct PmResourceType<PMICON> {
    static constexpr ULONG value = RT_POINTER;
};
template <>
struct PmResourceType<PMSTRINGRES> {
    static constexpr ULONG value = RT_STRING;
};

namespace pm::resources {
// The untyped table behind the typed calls below; only they call these.
bool add(HMODULE hmod, ULONG type, ULONG id, const void* data);
const void* find(HMODULE hmod, ULONG type, ULONG id);
} // namespace pm::resources

// Registers `pForm` (which must live as long as the program) as resource `idResource` of its
// form's type in module `hmod` (NULLHANDLE: the program's own). A second registration of the
// same resource replaces the first. Returns FALSE for a null pointer.
template <class Form>
BOOL PmRegisterResource(HMODULE hmod, ULONG idResource, const Form* pForm) {
    return pm::resources::add(hmod, PmResourceType<Form>::value, idResource, pForm) ? TRUE : FALSE;
}

// The registered form, or nullptr when the module has no resource of that type and id.
template <class Form>
const Form* PmQueryResource(HMODULE hmod, ULONG idResource) {
    // Only PmRegisterResource<Form> stores under this type, so the data is a Form.
    return static_cast<const Form*>(
        pm::resources::find(hmod, PmResourceType<Form>::value, idResource));
}

// Registers a resource while the program's static data is set up, so that a resource file of
// the program reads as a list of declarations:
//     static const PmResource icon(NULLHANDLE, ID_MAINWND, &icoMain);
template <class Form>
struct PmResource {
    PmResource(HMODULE hmod, ULONG idResource, const Form* pForm) {
        PmRegisterResource(hmod, idResource, pForm);
    }
};

// Copies string resource `id` into `pszBuffer` (at most `lBufferMax` - 1 bytes, cut at a
// character boundary, then a zero) and returns the bytes copied; 0 when there is no such
// string or no room.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG lBufferMax, PSZ pszBuffer);
