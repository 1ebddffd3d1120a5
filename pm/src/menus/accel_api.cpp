// The accelerator-table calls: loading, destroying and copying tables, the table of a frame,
// and WinTranslateAccel.
#include "core/api.h"
#include "menus/accel_match.h"
#include "menus/menu_service.h"

#include <algorithm>
#include <cstring>

using namespace pm;
using namespace pm::menus;

namespace {

// Puts the accelerator calls on top of the menu service's table store, which owns the tables and
// remembers which window holds which. Loading copies a resource into the store and hands back a
// handle, and setting ties that handle to a frame or, with a null window, to the queue.
// Translation picks one table, matches a WM_CHAR against it and rewrites the caller's message in
// place as a command. Each entry point checks for a running core before it touches the store.
AccelTables& tables() {
    return menu_service().accels;
}

// The table a translation for hwnd uses: the one given, else hwnd's own, else the queue's.
const AccelTable* table_for(HWND hwnd, HACCEL haccel) {
    // A given handle that is not found gives null with no fallback, which lets WinTranslateAccel
    // report it as invalid.
    if (haccel)
        return tables().find(haccel);
    if (const AccelTable* own = tables().find(tables().table_of(hwnd)))
        return own;
    // The queue's table is stored under the null window, the key WinSetAccelTable writes when
    // hwndFrame is null.
    return tables().find(tables().table_of(NULLHANDLE));
}

ULONG message_for(const ACCEL& a) {
    // AF_SYSCOMMAND wins when an entry also has AF_HELP.
    if (a.fs & AF_SYSCOMMAND)
        return WM_SYSCOMMAND;
    return a.fs & AF_HELP ? WM_HELP : WM_COMMAND;
}

} // namespace

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable) {
    if (!api::core())
        return NULLHANDLE;
    const PMACCELTABLE* form = PmQueryResource<PMACCELTABLE>(hmod, idAccelTable);
    // An empty table is valid and may come without an entry array.
    if (!form || (form->cAccel && !form->aAccel))
        return api::fail(PMERR_RESOURCE_NOT_FOUND, NULLHANDLE);
    AccelTable table{form->codepage, {form->aAccel, form->aAccel + form->cAccel}};
    return tables().add(std::move(table));
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
    if (!api::core())
        return FALSE;
    return tables().remove(haccel) ? TRUE : api::fail(PMERR_INVALID_HACCEL, FALSE);
}

ULONG WinCopyAccelTable(HACCEL haccel, PVOID pAccelTable, ULONG cbCopyMax) {
    const AccelTable* table = api::core() ? tables().find(haccel) : nullptr;
    if (!table)
        return api::fail(PMERR_INVALID_HACCEL, 0UL);
    // The copy starts with the entry count and the codepage as two USHORTs, and the entries follow
    // directly.
    const USHORT header[2] = {USHORT(table->entries.size()), USHORT(table->codepage)};
    std::vector<BYTE> bytes(sizeof header + table->entries.size() * sizeof(ACCEL));
    std::memcpy(bytes.data(), header, sizeof header);
    if (!table->entries.empty())
        std::memcpy(bytes.data() + sizeof header, table->entries.data(),
                    table->entries.size() * sizeof(ACCEL));
    // A null buffer just asks for the size. A short one gets the leading bytes, possibly ending
    // inside an entry, and the full size is returned either way.
    if (pAccelTable)
        std::memcpy(pAccelTable, bytes.data(), std::min<std::size_t>(cbCopyMax, bytes.size()));
    return ULONG(bytes.size());
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
    if (!api::core() || (hwndFrame && !api::ordinary_window(hwndFrame)))
        return FALSE;
    if (haccel && !tables().find(haccel))
        return api::fail(PMERR_INVALID_HACCEL, FALSE);
    tables().set_for(hwndFrame, haccel);
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
    if (!api::core() || (hwndFrame && !api::ordinary_window(hwndFrame)))
        return NULLHANDLE;
    return tables().table_of(hwndFrame);
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
    if (!api::core() || !api::ordinary_window(hwnd))
        return FALSE;
    if (!pqmsg)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    const AccelTable* table = table_for(hwnd, haccel);
    // Having no table at all is not an error, so only a handle that was passed in can fail here.
    if (haccel && !table)
        return api::fail(PMERR_INVALID_HACCEL, FALSE);
    if (!table || pqmsg->msg != WM_CHAR)
        return FALSE;
    const ACCEL* hit = match_accelerator(table->entries, CharMessage::from(pqmsg->mp1, pqmsg->mp2));
    if (!hit)
        return FALSE;
    // The message is changed only from here on, so after a FALSE return the caller still has its
    // original key stroke.
    pqmsg->hwnd = hwnd;
    pqmsg->msg = message_for(*hit);
    pqmsg->mp1 = MPFROMSHORT(SHORT(hit->cmd));
    pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return TRUE;
}
