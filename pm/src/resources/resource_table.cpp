// The table of registered resources: the equivalent of a module's resource section.
#include "base/utf8.h"
#include "pm/pmres.h"

#include <cstring>
#include <map>
#include <tuple>

namespace pm::resources {

namespace {

using Key = std::tuple<HMODULE, ULONG, ULONG>;

// Resources are part of the program image, not of a window system instance: they are
// registered during static initialisation, before any System exists, and never change after.
std::map<Key, const void*>& table() {
    static std::map<Key, const void*> resources;
    return resources;
}

} // namespace

bool add(HMODULE hmod, ULONG type, ULONG id, const void* data) {
    if (!data)
        return false;
    table()[Key{hmod, type, id}] = data;
    return true;
}

const void* find(HMODULE hmod, ULONG type, ULONG id) {
    const auto it = table().find(Key{hmod, type, id});
    return it == table().end() ? nullptr : it->second;
}

} // namespace pm::resources

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG lBufferMax, PSZ pszBuffer) {
    const PMSTRINGRES* res = PmQueryResource<PMSTRINGRES>(hmod, id);
    if (!res || !res->psz || !pszBuffer || lBufferMax <= 0)
        return 0;
    const std::string_view text(res->psz);
    const std::size_t room = static_cast<std::size_t>(lBufferMax) - 1;
    const std::size_t n =
        text.size() <= room ? text.size() : pm::utf8::boundary_at_or_before(text, room);
    std::memcpy(pszBuffer, text.data(), n);
    pszBuffer[n] = '\0';
    return static_cast<LONG>(n);
}
