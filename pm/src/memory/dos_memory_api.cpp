// The Dos*Mem calls: PM's kernel memory API over the System's memory manager.
#include "core/core.h"
#include "memory/memory_manager.h"
#include "pm/pmdos.h"

#include <string_view>

namespace {

// The one place where the manager's reasons become the Dos calls' return codes.
APIRET to_apiret(pm::MemoryError e) {
    using pm::MemoryError;
    switch (e) {
    case MemoryError::None: return NO_ERROR;
    case MemoryError::InvalidParameter: return ERROR_INVALID_PARAMETER;
    case MemoryError::InvalidFlag: return ERROR_INVALID_FLAG;
    case MemoryError::InvalidAddress: return ERROR_INVALID_ADDRESS;
    case MemoryError::AccessDenied: return ERROR_ACCESS_DENIED;
    case MemoryError::NotEnoughMemory: return ERROR_NOT_ENOUGH_MEMORY;
    case MemoryError::InvalidName: return ERROR_INVALID_NAME;
    case MemoryError::AlreadyExists: return ERROR_ALREADY_EXISTS;
    case MemoryError::NameNotFound: return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_INVALID_PARAMETER;
}

// The Dos calls belong to the running window system's process. Without one no block can
// exist: nothing can be allocated and no address is a block.
pm::MemoryManager* manager() {
    pm::Core* core = pm::Core::current();
    return core ? &core->service<pm::MemoryManager>() : nullptr;
}

APIRET hand_out(const pm::Allocation& a, PPVOID ppb) {
    if (a.ok())
        *ppb = a.base;
    return to_apiret(a.error);
}

} // namespace

APIRET DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
    if (!ppb)
        return ERROR_INVALID_PARAMETER;
    pm::MemoryManager* m = manager();
    return m ? hand_out(m->allocate(cb, flag), ppb) : ERROR_NOT_ENOUGH_MEMORY;
}

APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag) {
    if (!ppb)
        return ERROR_INVALID_PARAMETER;
    // An empty name would read as "unnamed" to the manager, so it is refused here.
    if (pszName && !*pszName)
        return ERROR_INVALID_NAME;
    pm::MemoryManager* m = manager();
    const std::string_view name = pszName ? std::string_view(pszName) : std::string_view();
    return m ? hand_out(m->allocate_shared(name, cb, flag), ppb) : ERROR_NOT_ENOUGH_MEMORY;
}

APIRET DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag) {
    if (!ppb)
        return ERROR_INVALID_PARAMETER;
    if (!pszName)
        return ERROR_INVALID_NAME;
    pm::MemoryManager* m = manager();
    return m ? hand_out(m->get_named(pszName, flag), ppb) : ERROR_FILE_NOT_FOUND;
}

APIRET DosGiveSharedMem(PVOID pb, PID pid, ULONG flag) {
    if (pid == 0)
        return ERROR_INVALID_PARAMETER;
    pm::MemoryManager* m = manager();
    return m ? to_apiret(m->give(pb, flag)) : ERROR_INVALID_ADDRESS;
}

APIRET DosGetSharedMem(PVOID pb, ULONG flag) {
    pm::MemoryManager* m = manager();
    return m ? to_apiret(m->get(pb, flag)) : ERROR_INVALID_ADDRESS;
}

APIRET DosFreeMem(PVOID pb) {
    pm::MemoryManager* m = manager();
    return m ? to_apiret(m->free(pb)) : ERROR_INVALID_ADDRESS;
}

APIRET DosSetMem(PVOID pb, ULONG cb, ULONG flag) {
    pm::MemoryManager* m = manager();
    return m ? to_apiret(m->set(pb, cb, flag)) : ERROR_INVALID_ADDRESS;
}

APIRET DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag) {
    if (!pcb || !pFlag)
        return ERROR_INVALID_PARAMETER;
    pm::MemoryManager* m = manager();
    if (!m)
        return ERROR_INVALID_ADDRESS;
    const pm::MemoryDescription d = m->query(pb, *pcb);
    if (d.error == pm::MemoryError::None) {
        *pcb = static_cast<ULONG>(d.bytes);
        *pFlag = d.flags;
    }
    return to_apiret(d.error);
}
