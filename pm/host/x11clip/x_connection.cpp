// Opens the connection, creates the hidden window and interns the atoms of the clipboard protocols.
#include "x_connection.h"

#include "base/clipboard_write_kind.h"

#include <xcb/xfixes.h>

#include <unistd.h>

#include <utility>

namespace pm::x11 {

namespace {

// GetProperty counts in 4-byte units; 64 Mi units is far above the server's request limit, so
// every property a client can write comes back in one reply.
constexpr std::uint32_t kWholeProperty = 64u << 20;

// Room left for the ChangeProperty header (28 bytes with BIG-REQUESTS), rounded for safety.
constexpr std::size_t kChangePropertyHeader = 64;

// Collects the reply to a request sent earlier, blocking until it arrives. XCB_NONE (0) stands for
// failure, as the server never assigns 0 to a real atom.
xcb_atom_t intern(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    std::unique_ptr<xcb_intern_atom_reply_t, MallocDeleter> reply(
        xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Interns all atoms with one round trip: every request goes out before the first reply is read.
bool intern_atoms(xcb_connection_t* c, Atoms& atoms) {
    struct Entry {
        const char* name;
        xcb_atom_t* slot;
    };
    // Each row ties a name to the field that receives its atom, so a new atom needs a field in
    // Atoms and a row here. The read properties have one row per array slot.
    const Entry entries[] = {
        {"CLIPBOARD", &atoms.clipboard},
        {"TARGETS", &atoms.targets},
        {"TIMESTAMP", &atoms.timestamp},
        {"MULTIPLE", &atoms.multiple},
        {"ATOM_PAIR", &atoms.atom_pair},
        {"INCR", &atoms.incr},
        {"UTF8_STRING", &atoms.utf8_string},
        {"TEXT", &atoms.text},
        {"text/plain", &atoms.text_plain},
        {"text/plain;charset=utf-8", &atoms.text_plain_utf8},
        {"CLIPBOARD_MANAGER", &atoms.clipboard_manager},
        {"SAVE_TARGETS", &atoms.save_targets},
        {"_NET_WM_PID", &atoms.net_wm_pid},
        {kAutomaticWriteMarker, &atoms.automatic_write},
        {"_CORVANE_TIMESTAMP", &atoms.stamp_property},
        {"_CORVANE_SAVE_TARGETS", &atoms.handoff_property},
        {"_CORVANE_SELECTION_0", &atoms.read_properties[0]},
        {"_CORVANE_SELECTION_1", &atoms.read_properties[1]},
        {"_CORVANE_SELECTION_2", &atoms.read_properties[2]},
        {"_CORVANE_SELECTION_3", &atoms.read_properties[3]},
    };
    // cookies[i] belongs to entries[i]; the second loop relies on this pairing.
    std::array<xcb_intern_atom_cookie_t, std::size(entries)> cookies;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const std::string_view name = entries[i].name;
        // The 0 is only_if_exists: a name the server has not seen yet is created rather than
        // answered with None.
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
    }
    bool complete = true;
    // The loop does not stop at a failure, so that every cookie's reply is still collected and
    // freed.
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        *entries[i].slot = intern(c, cookies[i]);
        complete = complete && *entries[i].slot != XCB_NONE;
    }
    return complete;
}

// Returns the event code of XFixes selection notices, or 0 when they are unavailable. 0 is free
// for this because extension event codes start at 64.
std::uint8_t query_xfixes(xcb_connection_t* c) {
    // This reply is cached and owned by xcb, so unlike the others it must not be freed.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) {
        return 0;
    }
    // The server only sends XFixes events to clients that have announced a version.
    std::unique_ptr<xcb_xfixes_query_version_reply_t, MallocDeleter> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    if (!version) {
        return 0;
    }
    // Extension event codes are assigned by the server at run time: with a first_event of 87, the
    // notice arrives as 87 + 0 = 87.
    return static_cast<std::uint8_t>(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

// Needs the atoms interned first, since it writes the net_wm_pid property. It waits for no reply;
// the requests stay buffered until the caller flushes.
xcb_window_t create_hidden_window(xcb_connection_t* c, const Atoms& atoms) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // server_time() depends on this mask: without it no PropertyNotify would arrive for our own
    // window and the wait there would not end.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Lets tools (and tests) tell which process owns the clipboard.
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.net_wm_pid, XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    return window;
}

} // namespace

xcb_atom_t intern_atom(xcb_connection_t* c, std::string_view name) {
    return intern(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()));
}

void send_selection_notify(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                           xcb_atom_t property) {
    // SendEvent always sends 32 bytes, whatever the event's own size.
    union {
        // The notify struct is only 24 bytes, so passing it directly would make xcb read 8 bytes
        // past its end.
        xcb_selection_notify_event_t notify;
        char bytes[32];
    } event{};
    event.notify.response_type = XCB_SELECTION_NOTIFY;
    // Time, selection and target are echoed from the request so that the requestor can match the
    // answer to what it asked.
    event.notify.time = request.time;
    event.notify.requestor = request.requestor;
    event.notify.selection = request.selection;
    event.notify.target = request.target;
    event.notify.property = property;
    // With an empty event mask the server delivers the event to the client that created the
    // requestor window, whatever that client has selected.
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event.bytes);
}

XOpenResult XConnection::open(const char* display_name, NeedXFixes xfixes) {
    xcb_connection_t* c = xcb_connect(display_name, nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns a connection object even on failure, and it must still be released.
        // No XConnection owns it yet, so this is done by hand.
        xcb_disconnect(c);
        const char* shown = display_name ? display_name : std::getenv("DISPLAY");
        return {nullptr, std::string("cannot open X display \"") + (shown ? shown : "") + "\""};
    }
    std::unique_ptr<XConnection> x(new XConnection());
    // From here on the destructor disconnects, so the early returns below need no cleanup of their
    // own.
    x->connection_ = c;
    // Sends the length query now, so its answer travels with the atom replies and the call further
    // down need not wait a round trip.
    xcb_prefetch_maximum_request_length(c);
    if (!intern_atoms(c, x->atoms_)) {
        return {nullptr, "cannot intern the clipboard atoms"};
    }
    if (xfixes == NeedXFixes::Yes) {
        x->xfixes_selection_event_ = query_xfixes(c);
        if (x->xfixes_selection_event_ == 0) {
            return {nullptr, "the X server lacks the XFixes extension"};
        }
    }
    const std::size_t request_bytes = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    // The request limit counts 4-byte units: 65535 units are 262140 bytes, leaving 262076 for the
    // payload. Rounding down to a multiple of 4 keeps request padding from going over the limit.
    x->max_property_bytes_ = (request_bytes - kChangePropertyHeader) & ~std::size_t{3};
    x->window_ = create_hidden_window(c, x->atoms_);
    xcb_flush(c);
    return {std::move(x), {}};
}

XConnection::~XConnection() {
    // Disconnecting destroys the window, which also releases any selection it still owns.
    xcb_disconnect(connection_);
}

EventPtr XConnection::next_event() {
    // Events set aside were taken from xcb earlier than anything it still holds, so serving them
    // first keeps arrival order.
    if (!set_aside_.empty()) {
        EventPtr event = std::move(set_aside_.front());
        set_aside_.pop_front();
        return event;
    }
    return EventPtr(xcb_poll_for_event(connection_));
}

bool XConnection::has_queued_event() {
    if (!set_aside_.empty()) {
        return true;
    }
    // Looks only at what xcb has already read into memory and does not touch the socket.
    EventPtr event(xcb_poll_for_queued_event(connection_));
    if (!event) {
        return false;
    }
    // Taking an event from xcb cannot be undone, so it is kept for next_event(). The deque is
    // empty here, so order is preserved.
    set_aside_.push_back(std::move(event));
    return true;
}

std::optional<xcb_timestamp_t> XConnection::server_time() {
    // Appending nothing still changes the property, and the PropertyNotify carries the time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atoms_.stamp_property,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    // The wait returns null only when the connection has failed, which ends the loop and yields
    // nullopt.
    while (EventPtr event{xcb_wait_for_event(connection_)}) {
        if (event_type(*event) == XCB_PROPERTY_NOTIFY) {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            // Both checks matter: other properties of our window, such as those used for reads,
            // raise PropertyNotify too.
            if (notify.window == window_ && notify.atom == atoms_.stamp_property) {
                return notify.time;
            }
        }
        set_aside_.push_back(std::move(event));
    }
    return std::nullopt;
}

PropertyReply XConnection::read_property(xcb_window_t window, xcb_atom_t property,
                                         DeleteAfterRead del) {
    // Offset 0 with a length covering the whole property matters for deletion too: the server
    // deletes only when no bytes remain unread. A property that does not exist still gives a
    // reply, with type None and no data.
    const auto cookie = xcb_get_property(connection_, del == DeleteAfterRead::Yes, window, property,
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty);
    return PropertyReply(xcb_get_property_reply(connection_, cookie, nullptr));
}

xcb_window_t XConnection::selection_owner(xcb_atom_t selection) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, MallocDeleter> reply(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection),
                                      nullptr));
    // XCB_NONE means either that nobody owns the selection or that no reply came.
    return reply ? reply->owner : XCB_NONE;
}

} // namespace pm::x11
