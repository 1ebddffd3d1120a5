// Requests of the data-control objects, marshalled with the interface each object was made with.
#include "data_control.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace pm::wl {

// The two forms must agree on every opcode that is marshalled here.
static_assert(EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE ==
              ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE ==
              ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_DESTROY == ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION ==
              ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_DESTROY == ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_OFFER == ZWLR_DATA_CONTROL_SOURCE_V1_OFFER);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_DESTROY == ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_OFFER_V1_RECEIVE == ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE);
static_assert(EXT_DATA_CONTROL_OFFER_V1_DESTROY == ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);
// And so must the listeners, event for event.
static_assert(sizeof(DeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(DeviceListener) == sizeof(zwlr_data_control_device_v1_listener));
static_assert(sizeof(SourceListener) == sizeof(ext_data_control_source_v1_listener));
static_assert(sizeof(SourceListener) == sizeof(zwlr_data_control_source_v1_listener));
static_assert(sizeof(OfferListener) == sizeof(ext_data_control_offer_v1_listener));
static_assert(sizeof(OfferListener) == sizeof(zwlr_data_control_offer_v1_listener));

// The fields are positional: registry name, newest version, then the manager, device, source and
// offer interfaces. The last four share one type, so the compiler would not notice two of them
// swapped.
const DataControlProtocol kExtDataControl{
    "ext_data_control_manager_v1",          1,
    &ext_data_control_manager_v1_interface, &ext_data_control_device_v1_interface,
    &ext_data_control_source_v1_interface,  &ext_data_control_offer_v1_interface,
};
// Version 2 adds the primary selection, which we leave alone; version 1 serves as well.
const DataControlProtocol kWlrDataControl{
    "zwlr_data_control_manager_v1",          2,
    &zwlr_data_control_manager_v1_interface, &zwlr_data_control_device_v1_interface,
    &zwlr_data_control_source_v1_interface,  &zwlr_data_control_offer_v1_interface,
};

namespace {

// Each request is marshalled with the version of the proxy it goes to, so a device or source is
// created with its manager's version.
std::uint32_t version(wl_proxy* proxy) {
    return wl_proxy_get_version(proxy);
}

// libwayland takes a listener as a plain array of function pointers and calls the entry at the
// event's opcode, hence the cast and the size checks above. It keeps the pointer rather than a
// copy, so the listener must outlive the proxy.
void add_listener(wl_proxy* proxy, const void* listener, void* data) {
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<void*>(listener)),
                          data);
}

} // namespace

void ProxyDeleter::operator()(wl_proxy* proxy) const {
    // wl_proxy_destroy frees only the client's side and sends nothing to the compositor.
    if (destructor == kNoRequest) {
        wl_proxy_destroy(proxy);
        return;
    }
    // The flag makes libwayland destroy the proxy as part of sending the request, so no
    // wl_proxy_destroy may follow.
    wl_proxy_marshal_flags(proxy, static_cast<std::uint32_t>(destructor), nullptr, version(proxy),
                           WL_MARSHAL_FLAG_DESTROY);
}

// The ext opcode also suits a zwlr manager, because the assertions above hold the two equal; the
// same goes for the other opcodes used below.
Proxy manager_proxy(wl_proxy* bound) {
    return Proxy(bound, ProxyDeleter{EXT_DATA_CONTROL_MANAGER_V1_DESTROY});
}

Proxy adopt_offer(wl_proxy* offer) {
    return Proxy(offer, ProxyDeleter{EXT_DATA_CONTROL_OFFER_V1_DESTROY});
}

void listen(wl_proxy* device, const DeviceListener& listener, void* data) {
    add_listener(device, &listener, data);
}

void listen(wl_proxy* source, const SourceListener& listener, void* data) {
    add_listener(source, &listener, data);
}

void listen(wl_proxy* offer, const OfferListener& listener, void* data) {
    add_listener(offer, &listener, data);
}

// The protocol must be the one the manager was bound with, since protocol.device decides which
// interface the new proxy gets. The nullptr before seat fills the place of the new object's id,
// which libwayland assigns.
Proxy get_data_device(const DataControlProtocol& protocol, wl_proxy* manager, wl_seat* seat) {
    return Proxy(wl_proxy_marshal_flags(manager, EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE,
                                        protocol.device, version(manager), 0, nullptr, seat),
                 ProxyDeleter{EXT_DATA_CONTROL_DEVICE_V1_DESTROY});
}

// The source starts without types: they are added with offer_type before it goes to set_selection.
Proxy create_data_source(const DataControlProtocol& protocol, wl_proxy* manager) {
    return Proxy(wl_proxy_marshal_flags(manager, EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE,
                                        protocol.source, version(manager), 0, nullptr),
                 ProxyDeleter{EXT_DATA_CONTROL_SOURCE_V1_DESTROY});
}

void set_selection(wl_proxy* device, wl_proxy* source) {
    wl_proxy_marshal_flags(device, EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION, nullptr,
                           version(device), 0, source);
}

// Call this only before set_selection: the protocol treats a type offered afterwards as an error.
void offer_type(wl_proxy* source, const char* mime_type) {
    wl_proxy_marshal_flags(source, EXT_DATA_CONTROL_SOURCE_V1_OFFER, nullptr, version(source), 0,
                           mime_type);
}

// libwayland duplicates fd while marshalling, so the caller still owns its descriptor and must
// close it, or the pipe would not reach its end when the owner has finished writing.
void receive(wl_proxy* offer, const char* mime_type, int fd) {
    wl_proxy_marshal_flags(offer, EXT_DATA_CONTROL_OFFER_V1_RECEIVE, nullptr, version(offer), 0,
                           mime_type, fd);
}

} // namespace pm::wl
