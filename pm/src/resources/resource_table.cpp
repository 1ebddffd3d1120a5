// The table of registered resources: the equivalent of a module's resource section.
#include "pm/pmres.h"

#include <map>
#include <tuple>

namespace {

using Key = std::tuple<HMODULE, ULONG, ULONG>;

// Resources are part of the program image, not of a window system instance: they are
// registered during static initialisation, before any System exists, and never change after.
std::map<Key, const void*>& table() {
    static std::map<Key, const void*> resources;
    return resources;
}

} // namespace

BOOL PmRegisterResource(HMODULE hmod, ULONG idType, ULONG idResource, const void* pData) {
    if (!pData)
        return FALSE;
    table()[Key{hmod, idType, idResource}] = pData;
    return TRUE;
}

const void* PmQueryResource(HMODULE hmod, ULONG idType, ULONG idResource) {
    const auto it = table().find(Key{hmod, idType, idResource});
    return it == table().end() ? nullptr : it->second;
}
