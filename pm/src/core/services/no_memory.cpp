// Stands in for the memory service in a build without its library: the System has none.
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<MemoryManager> make_memory_manager() {
    return no_service<MemoryManager>();
}

} // namespace pm
