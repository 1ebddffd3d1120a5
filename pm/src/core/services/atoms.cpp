// The System's atoms service, built from its own library.
#include "atoms/atom_table.h"
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<AtomTable> make_atom_table() {
    return own_service(std::make_unique<AtomTable>());
}

} // namespace pm
