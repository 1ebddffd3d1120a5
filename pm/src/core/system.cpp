// The one context object of the window system: every PM API call reaches its state here.
#include "core/system.h"

#include "core/input_state.h"
#include "core/message_queue.h"
#include "core/services.h"
#include "core/timers.h"
#include "core/window_class.h"
#include "core/window_table.h"
#include "host/host.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {
System* g_current = nullptr;

template <class T>
T& present(const ServicePtr<T>& service, const char* name) {
    if (!service) {
        std::fprintf(stderr, "pm: this build has no %s service\n", name);
        std::abort();
    }
    return *service;
}
} // namespace

// Members are destroyed in reverse order: the services go before the windows they may name,
// and the host goes last, since anything may still tell it something while going.
struct System::Impl {
    std::unique_ptr<Host> host;
    WindowTable windows;
    ClassTable classes;
    MessageQueue queue;
    TimerTable timers;
    InputState input;
    ERRORID last_error = PMERR_OK;
    HAB anchor = NULLHANDLE;
    int dispatch_depth = 0;
    // Made after the rest of the System exists (see the constructor).
    ServicePtr<AtomTable> atoms{nullptr, nullptr};
    ServicePtr<MemoryManager> memory{nullptr, nullptr};
    ServicePtr<Profiles> profiles{nullptr, nullptr};
    ServicePtr<Clipboard> clipboard{nullptr, nullptr};
    // Last, so that it goes first: the windows' spaces end before the GPI does.
    ServicePtr<Drawing> drawing{nullptr, nullptr};
};

System::System(std::unique_ptr<Host> host) {
    assert(host);
    assert(!g_current && "only one pm::System at a time");
    g_current = this;
    impl_ = std::make_unique<Impl>();
    impl_->host = std::move(host);
    const Size screen = impl_->host->screen_size();
    impl_->windows.desktop().rect = Rect::from_size(0, 0, screen.width, screen.height);
    // Built last, so that a service's constructor may already use the System and its host.
    impl_->atoms = make_atom_table();
    impl_->memory = make_memory_manager();
    impl_->profiles = make_profiles();
    impl_->clipboard = make_clipboard();
    impl_->drawing = make_drawing();
    register_control_classes(impl_->classes);
    register_edit_control_class(impl_->classes);
    register_menu_classes(impl_->classes);
}

System::~System() {
    impl_.reset();
    g_current = nullptr;
}

System* System::current() {
    return g_current;
}

Host& System::host() {
    return *impl_->host;
}
AtomTable& System::atoms() {
    return present(impl_->atoms, "atoms");
}
MemoryManager& System::memory() {
    return present(impl_->memory, "memory");
}
Profiles& System::profiles() {
    return present(impl_->profiles, "profile");
}
Clipboard& System::clipboard() {
    return present(impl_->clipboard, "clipboard");
}
bool System::has_clipboard() const {
    return impl_->clipboard != nullptr;
}
Drawing& System::drawing() {
    return present(impl_->drawing, "drawing");
}
bool System::has_drawing() const {
    return impl_->drawing != nullptr;
}

WindowTable& System::windows() {
    return impl_->windows;
}
ClassTable& System::classes() {
    return impl_->classes;
}
MessageQueue& System::queue() {
    return impl_->queue;
}
TimerTable& System::timers() {
    return impl_->timers;
}
InputState& System::input() {
    return impl_->input;
}

void System::set_error(ERRORID id) {
    impl_->last_error = id;
}
ERRORID System::take_error() {
    const ERRORID id = impl_->last_error;
    impl_->last_error = PMERR_OK;
    return id;
}

HAB System::anchor() const {
    return impl_->anchor;
}
void System::set_anchor(HAB hab) {
    impl_->anchor = hab;
}

int System::dispatch_depth() const {
    return impl_->dispatch_depth;
}
void System::enter_dispatch() {
    ++impl_->dispatch_depth;
}
void System::leave_dispatch() {
    if (--impl_->dispatch_depth == 0)
        impl_->windows.collect();
}

} // namespace pm
