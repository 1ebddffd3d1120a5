// The System's clipboard service, built from its own library, and the hook that hands it
// another program's changes.
#include "clipboard/clipboard.h"
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<Clipboard> make_clipboard() {
    return own_service(std::make_unique<Clipboard>());
}

void deliver_desktop_clipboard(Clipboard* clipboard, std::optional<std::string> utf8_lf) {
    clipboard->on_desktop_text_changed(std::move(utf8_lf));
}

} // namespace pm
