// The whole window system: the core with every service installed, one line each.
#include "system/system.h"

#include "atoms/atom_table.h"
#include "clipboard/clipboard.h"
#include "controls/register_classes.h"
#include "dialogs/dialog_classes.h"
#include "gpi/drawing.h"
#include "help/help_service.h"
#include "host/host.h"
#include "memory/memory_manager.h"
#include "menus/menu_service.h"
#include "mle/mle_class.h"
#include "profile/profiles.h"

namespace pm {

// In this order; they are taken down in the reverse one. A service may use those above it.
System::System(std::unique_ptr<Host> host) : Core(std::move(host)) {
    install(std::make_unique<AtomTable>());
    install(std::make_unique<MemoryManager>());
    Profiles& profiles = install(std::make_unique<Profiles>());
    // One message's handling writes each profile file once.
    set_message_handling_hooks([&profiles] { profiles.hold_writes(); },
                               [&profiles] { profiles.release_writes(); });
    install(std::make_unique<Clipboard>(*this));
    install(std::make_unique<Drawing>(this->host().dpi(), [this](ERRORID id) { set_error(id); }));
    install(std::make_unique<menus::Menus>(*this));
    install(std::make_unique<controls::StandardControls>(*this));
    install(std::make_unique<mle::EditControl>(*this));
    install(std::make_unique<dialogs::DialogClasses>(*this));
    install(std::make_unique<help::HelpService>(*this));
}

} // namespace pm
