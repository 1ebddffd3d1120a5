// One Wayland connection with the seat and the data-control manager the clipboard goes through.
#pragma once

#include "data_control.h"

#include <memory>
#include <string>

struct wl_display;
struct wl_seat;

namespace pm::wl {

class WaylandConnection;

struct WaylandOpen {
    std::unique_ptr<WaylandConnection> connection; // null when the clipboard cannot be reached
    std::string error;                             // why, when connection is null
};

class WaylandConnection {
public:
    // name: nullptr for $WAYLAND_DISPLAY. Fails when there is no compositor, no seat, or no
    // data-control manager of either form (ext-data-control-v1 is preferred).
    static WaylandOpen open(const char* name);

    // Owns the display connection and the objects bound on it.
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;
    ~WaylandConnection();

    wl_display* display() const { return display_; }
    const DataControlProtocol& protocol() const { return *protocol_; }
    wl_proxy* manager() const { return manager_.get(); }
    wl_seat* seat() const { return reinterpret_cast<wl_seat*>(seat_.get()); }

private:
    WaylandConnection() = default;

    wl_display* display_ = nullptr;
    const DataControlProtocol* protocol_ = nullptr;
    // Released before the display is disconnected.
    Proxy registry_;
    Proxy seat_;
    Proxy manager_;
};

} // namespace pm::wl
