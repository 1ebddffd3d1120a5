// The data-control protocol in both of its forms: the standard ext-data-control-v1 and the
// older zwlr_data_control_manager_v1. Their messages are the same, in the same order, under
// different names, so one set of requests and listeners serves both.
#pragma once

#include <wayland-client-core.h>

#include <cstdint>
#include <memory>
#include <string_view>

struct wl_seat;

namespace pm::wl {

struct DataControlProtocol {
    std::string_view global; // the manager's interface name in the registry
    std::uint32_t newest;    // the newest version of it that we speak
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    const wl_interface* offer;
};

extern const DataControlProtocol kExtDataControl;
extern const DataControlProtocol kWlrDataControl;

// Destroys a protocol object with its destructor request, or with wl_proxy_destroy alone for
// one that has none (the registry, a seat of version 1).
struct ProxyDeleter {
    static constexpr int kNoRequest = -1;
    int destructor = kNoRequest; // the destructor request's opcode
    void operator()(wl_proxy* proxy) const;
};
using Proxy = std::unique_ptr<wl_proxy, ProxyDeleter>;

// The manager bound from the registry, which destroys itself with its own request.
Proxy manager_proxy(wl_proxy* bound);

// The events of each object in wire order; the objects come as wl_proxy, the listener's data
// as void*.
struct DeviceListener {
    void (*data_offer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primary_selection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct SourceListener {
    void (*send)(void* data, wl_proxy* source, const char* mime_type, std::int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};
struct OfferListener {
    void (*offer)(void* data, wl_proxy* offer, const char* mime_type);
};

void listen(wl_proxy* device, const DeviceListener& listener, void* data);
void listen(wl_proxy* source, const SourceListener& listener, void* data);
void listen(wl_proxy* offer, const OfferListener& listener, void* data);

Proxy get_data_device(const DataControlProtocol& protocol, wl_proxy* manager, wl_seat* seat);
Proxy create_data_source(const DataControlProtocol& protocol, wl_proxy* manager);
// An offer announced by a data_offer event, from then on ours to destroy.
Proxy adopt_offer(wl_proxy* offer);
// A null source empties the selection.
void set_selection(wl_proxy* device, wl_proxy* source);
void offer_type(wl_proxy* source, const char* mime_type);
// Asks the offer's owner to write its data of this type to fd (our copy may be closed at once).
void receive(wl_proxy* offer, const char* mime_type, int fd);

} // namespace pm::wl
