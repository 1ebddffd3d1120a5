// The floor for reading the Wayland clipboard: a bare data-control reader with nothing else to do.
#pragma once

#include "wayland/data_control.h"
#include "wayland/wayland_connection.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

class BareWaylandReader {
public:
    // Null when the compositor cannot be reached or offers no data-control.
    static std::unique_ptr<BareWaylandReader> connect(const std::string& socket);

    // The listeners refer to this object.
    BareWaylandReader(const BareWaylandReader&) = delete;
    BareWaylandReader& operator=(const BareWaylandReader&) = delete;

    // Waits for the next selection event.
    bool wait_selection(std::chrono::milliseconds timeout);
    // The selection as text/plain;charset=utf-8, read in blocking reads until the owner closes:
    // no fallbacks, no checks. The text lands in one buffer that is kept from read to read, so
    // that no allocation or page fault counts against the floor; nullopt when the read failed.
    std::optional<std::string_view> read();

private:
    explicit BareWaylandReader(std::unique_ptr<pm::wl::WaylandConnection> wayland)
        : wayland_(std::move(wayland)) {}

    std::unique_ptr<pm::wl::WaylandConnection> wayland_;
    pm::wl::Proxy device_;
    std::vector<pm::wl::Proxy> offers_;
    pm::wl::Proxy selection_;
    int selections_ = 0;
    std::vector<char> buffer_;
};

} // namespace corvane::bench
