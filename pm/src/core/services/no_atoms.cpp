// Stands in for the atoms service in a build without its library: the System has none.
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<AtomTable> make_atom_table() {
    return no_service<AtomTable>();
}

} // namespace pm
