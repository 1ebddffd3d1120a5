// Stands in for the clipboard service in a build without its library: the System has none,
// and another program's clipboard changes are dropped.
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<Clipboard> make_clipboard() {
    return no_service<Clipboard>();
}

void deliver_desktop_clipboard(Clipboard*, std::optional<std::string>) {}

} // namespace pm
