// Watches CLIPBOARD through XFixes on a connection of the test's own.
#include "clipboard_watcher.h"

#include "x11clip/x_connection.h"

#include <xcb/xfixes.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace corvane::test {

namespace {

using Clock = std::chrono::steady_clock;

// Tells a test who owns CLIPBOARD, over an xcb connection separate from the agent's. connect()
// subscribes a small window of its own to XFixes owner notices; owner() and owner_pid() ask the
// server afresh with a round trip. The condition waits combine the two: they query, sleep until
// the next notice, and query again until a deadline fixed at the start. A notice may be an old one
// still in the queue, so it only triggers a new query and is not taken as the answer. Replies come
// from malloc, hence the freeing wrapper.
template <typename T>
struct Freed {
    T* p;
    explicit Freed(T* reply) : p(reply) {}
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    // A failed request gives a null reply, which free() accepts.
    ~Freed() { std::free(p); }
};

} // namespace

std::unique_ptr<ClipboardWatcher> ClipboardWatcher::connect(const std::string& display) {
    std::unique_ptr<ClipboardWatcher> w(new ClipboardWatcher());
    w->connection_ = xcb_connect(display.c_str(), nullptr);
    xcb_connection_t* c = w->connection_;
    // xcb_connect reports failure through the connection's error state, not by returning null.
    // Even a failed connection has to be disconnected, which the destructor does when w goes out
    // of scope here.
    if (xcb_connection_has_error(c)) {
        return nullptr;
    }
    // This reply belongs to xcb's cache and must not be freed, so it gets no Freed.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) {
        return nullptr;
    }
    // XFixes wants the version negotiated before any other of its requests. The answer's content
    // is not needed.
    Freed<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    // Extension event codes are assigned by the running server, so the code is its base plus the
    // offset: a base of 87 and offset 0 give 87.
    w->xfixes_notify_ = static_cast<std::uint8_t>(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    w->clipboard_ = pm::x11::intern_atom(c, "CLIPBOARD");
    w->net_wm_pid_ = pm::x11::intern_atom(c, "_NET_WM_PID");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    w->window_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w->window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // All three causes are needed: with new owners alone, an owner that destroys its window or
    // disconnects would bring no notice.
    xcb_xfixes_select_selection_input(c, w->window_, w->clipboard_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // The waits only read from the socket, so the subscription must leave the output buffer now.
    xcb_flush(c);
    return w;
}

ClipboardWatcher::~ClipboardWatcher() {
    xcb_disconnect(connection_);
}

xcb_window_t ClipboardWatcher::owner() {
    Freed<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    // A lost connection also reads as "no owner".
    return reply.p ? reply.p->owner : XCB_NONE;
}

std::optional<xcb_window_t> ClipboardWatcher::wait_owner_change(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The queue is emptied before poll(), because xcb may have read events from the socket
        // while fetching a reply, and poll() would not report those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit only marks events sent by another client. The owner field is read before
            // the event is freed and counts only if the type matches.
            const bool notice = (event->response_type & 0x7f) == xfixes_notify_;
            const xcb_window_t owner =
                reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event)->owner;
            std::free(event);
            if (notice) {
                return owner;
            }
        }
        // Rounded up, so that 0.4 ms left becomes 1 ms and not an early timeout.
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now()).count();
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0 ||
            xcb_connection_has_error(connection_)) {
            return std::nullopt;
        }
    }
}

bool ClipboardWatcher::wait_until_owned(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    while (owner() == XCB_NONE) {
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0 || !wait_owner_change(left)) {
            // The server is asked once more, in case the owner appeared as the time ran out.
            return owner() != XCB_NONE;
        }
    }
    return true;
}

bool ClipboardWatcher::wait_owner_pid(const std::function<bool(std::optional<pid_t>)>& accept,
                                      Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    // accept also gets the empty value, for no owner or no known process, and has to handle it.
    while (!accept(owner_pid())) {
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0 || !wait_owner_change(left)) {
            return accept(owner_pid());
        }
    }
    return true;
}

std::optional<pid_t> ClipboardWatcher::owner_pid() {
    const xcb_window_t window = owner();
    if (window == XCB_NONE) {
        return std::nullopt;
    }
    Freed<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, net_wm_pid_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A window without the property answers with format 0, and one destroyed since the owner query
    // gives no reply. Just a single 32-bit value passes.
    if (!reply.p || reply.p->format != 32 || xcb_get_property_value_length(reply.p) != 4) {
        return std::nullopt;
    }
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.p), sizeof pid);
    return static_cast<pid_t>(pid);
}

} // namespace corvane::test
