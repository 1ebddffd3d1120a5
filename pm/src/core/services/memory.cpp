// The System's memory service, built from its own library.
#include "core/services/service_ptr.h"
#include "memory/memory_manager.h"

namespace pm {

ServicePtr<MemoryManager> make_memory_manager() {
    return own_service(std::make_unique<MemoryManager>());
}

} // namespace pm
