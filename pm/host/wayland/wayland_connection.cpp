// Connects to the compositor and binds a seat and the newest data-control manager it offers.
#include "wayland_connection.h"

#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pm::wl {

namespace {

// One announced global: the numeric name that wl_registry_bind takes and the highest version the
// compositor offers. Offered versions start at 1, so version 0 can stand for "not announced".
struct Global {
    std::uint32_t name = 0;
    std::uint32_t version = 0;
    bool found() const { return version != 0; }
};

struct Globals {
    Global seat;
    Global ext;
    Global wlr;
};

// Runs once per announced global while open waits in its round trip. Interfaces other than the
// three compared here leave slot null and are ignored.
void on_global(void* data, wl_registry*, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    Globals& globals = *static_cast<Globals*>(data);
    const std::string_view offered = interface;
    // The first seat is the user's: a desktop with several is rare, and its clipboard is the
    // first seat's too.
    Global* slot = offered == wl_seat_interface.name   ? &globals.seat
                   : offered == kExtDataControl.global ? &globals.ext
                   : offered == kWlrDataControl.global ? &globals.wlr
                                                       : nullptr;
    // The first announcement wins: if seats come as names 5 and 9, name 5 is kept.
    if (slot && !slot->found()) {
        *slot = {name, version};
    }
}

// Needed although it does nothing, because libwayland aborts on an event whose listener entry is
// null.
void on_global_remove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{on_global, on_global_remove};

} // namespace

WaylandOpen WaylandConnection::open(const char* name) {
    // Held by the smart pointer from the start, so each early return below runs the destructor on
    // whatever has been opened by then.
    std::unique_ptr<WaylandConnection> c(new WaylandConnection());
    c->display_ = wl_display_connect(name);
    if (!c->display_) {
        return {nullptr,
                std::string("cannot connect to the Wayland compositor: ") + std::strerror(errno)};
    }
    Globals globals;
    c->registry_ = Proxy(reinterpret_cast<wl_proxy*>(wl_display_get_registry(c->display_)));
    wl_registry* registry = reinterpret_cast<wl_registry*>(c->registry_.get());
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    // The compositor announces its globals before it answers the round trip, so the checks below
    // see the full set.
    if (wl_display_roundtrip(c->display_) < 0) {
        return {nullptr, "the Wayland compositor broke the connection"};
    }
    if (!globals.ext.found() && !globals.wlr.found()) {
        return {nullptr, "the compositor offers no data-control protocol"};
    }
    if (!globals.seat.found()) {
        return {nullptr, "the compositor has no seat"};
    }
    // The same test picks the protocol and the global, so the interface bound always matches the
    // announced name.
    c->protocol_ = globals.ext.found() ? &kExtDataControl : &kWlrDataControl;
    const Global& manager = globals.ext.found() ? globals.ext : globals.wlr;
    c->seat_ = Proxy(static_cast<wl_proxy*>(
        wl_registry_bind(registry, globals.seat.name, &wl_seat_interface, 1)));
    // Binding above the offered version is a protocol error. If newest were 2, an offer of 1 would
    // bind 1 and an offer of 5 would bind 2.
    c->manager_ = manager_proxy(
        static_cast<wl_proxy*>(wl_registry_bind(registry, manager.name, c->protocol_->manager,
                                                std::min(manager.version, c->protocol_->newest))));
    return {std::move(c), {}};
}

WaylandConnection::~WaylandConnection() {
    // Members are destroyed only after this body, which would be too late for proxies of a
    // disconnected display, so they are released by hand first.
    manager_.reset();
    seat_.reset();
    registry_.reset();
    if (display_) {
        wl_display_disconnect(display_);
    }
}

} // namespace pm::wl
