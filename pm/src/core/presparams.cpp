// Presentation parameters: storage on the window, inheritance, and change notification.
#include "core/presparams.h"

#include "core/api.h"
#include "core/window_table.h"
#include "core/wm.h"

#include <algorithm>
#include <cstring>

using namespace pm;

namespace {

// Keeps presentation parameters as id and value pairs on each window, and finds a missing one by
// following a chain of windows. Setting or removing touches only the window's own list and then
// sends it WM_PRESPARAMCHANGED; forward_presparam_change passes the news to windows that take the
// value from it. Parsing and setting both replace an earlier entry with the same id, so the first
// match is the only one.
const PresParam* own_value(const Window& w, ULONG id) {
    for (const PresParam& p : w.presparams)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace

namespace pm::wm {

std::vector<PresParam> parse_presparams(const void* block) {
    std::vector<PresParam> out;
    if (!block)
        return out;
    const auto* bytes = static_cast<const BYTE*>(block);
    ULONG total;
    std::memcpy(&total, bytes, sizeof total);
    const BYTE* p = bytes + sizeof(ULONG);
    // The total counts the bytes after itself. With a 4-byte ULONG, a total of 12 holds one entry:
    // id, a cb of 4, and 4 bytes of value.
    const BYTE* end = p + total;
    while (end - p >= static_cast<long>(2 * sizeof(ULONG))) {
        ULONG id, cb;
        std::memcpy(&id, p, sizeof id);
        std::memcpy(&cb, p + sizeof(ULONG), sizeof cb);
        p += 2 * sizeof(ULONG);
        // An entry that claims more bytes than remain ends the parsing; the entries before it are
        // kept.
        if (cb > static_cast<ULONG>(end - p))
            break;
        std::erase_if(out, [id](const PresParam& e) { return e.id == id; });
        out.push_back({id, std::vector<BYTE>(p, p + cb)});
        p += cb;
    }
    return out;
}

Window* inherit_source(const Window& w) {
    // An owner that can no longer be found falls back to the parent.
    if (w.owner)
        if (Window* o = find(w.owner))
            return o;
    return w.parent ? find(w.parent) : nullptr;
}

void forward_presparam_change(Window& w, ULONG id) {
    // Copied so that w is not read after a send, whose receiver may destroy windows. Only direct
    // heirs are told here, not those that inherit through them.
    const HWND source = w.handle;
    for (HWND h : sys().windows().handles()) {
        Window* other = find(h);
        if (!other || other == &w || own_value(*other, id))
            continue;
        if (Window* from = inherit_source(*other); from && from->handle == source)
            send(*other, WM_PRESPARAMCHANGED, MPFROMLONG(static_cast<LONG>(id)));
    }
}

} // namespace pm::wm

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    if (id == 0 || (cbParam > 0 && !pbParam))
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    const auto* bytes = static_cast<const BYTE*>(pbParam);
    // With cbParam 0 this stores an empty value, which still hides an inherited one.
    std::vector<BYTE> value(bytes, bytes + cbParam);
    auto it = std::find_if(w->presparams.begin(), w->presparams.end(),
                           [id](const PresParam& p) { return p.id == id; });
    if (it != w->presparams.end())
        it->value = std::move(value);
    else
        w->presparams.push_back({id, std::move(value)});
    wm::DispatchScope scope;
    wm::send(*w, WM_PRESPARAMCHANGED, MPFROMLONG(static_cast<LONG>(id)));
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs) {
    Window* w = api::window(hwnd);
    if (!w)
        return 0;
    if (fs & ~QPF_NOINHERIT)
        return api::fail(PMERR_INVALID_FLAG, 0U);
    if (cbBuf > 0 && !pbBuf)
        return api::fail(PMERR_INVALID_PARAMETER, 0U);
    for (const Window* cur = w; cur;
         cur = (fs & QPF_NOINHERIT) ? nullptr : wm::inherit_source(*cur)) {
        // The nearest window wins over the order of ids: id2 set on the window itself is returned
        // before id1 set on its owner.
        for (ULONG id : {id1, id2}) {
            const PresParam* p = id ? own_value(*cur, id) : nullptr;
            if (!p)
                continue;
            if (pulId)
                *pulId = id;
            // A short buffer cuts the value without an error: 10 bytes into a buffer of 4 gives 4.
            const ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(p->value.size()));
            if (n > 0)
                std::memcpy(pbBuf, p->value.data(), n);
            return n;
        }
    }
    // Tells "not found" from an empty value, which also returns 0 but reports its id.
    if (pulId)
        *pulId = 0;
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    // Only the window's own value counts, so an inherited one is reported as not found.
    if (std::erase_if(w->presparams, [id](const PresParam& p) { return p.id == id; }) == 0)
        return api::fail(PMERR_PRESPARAM_NOT_FOUND, FALSE);
    wm::DispatchScope scope;
    wm::send(*w, WM_PRESPARAMCHANGED, MPFROMLONG(static_cast<LONG>(id)));
    return TRUE;
}
