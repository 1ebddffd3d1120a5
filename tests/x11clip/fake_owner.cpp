// x11clip-fake-owner MODE: a misbehaving CLIPBOARD owner for the agent's tests.
#include "x11clip/x_connection.h"

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// It takes the clipboard and prints "ready", then: silent ignores every request; stall-incr
// starts an INCR transfer, sends one chunk and goes quiet; die-incr does the same but exits
// after the chunk; garbage answers every request with 32-bit atoms instead of text. rich is a
// well-behaved owner of a formatted copy, as a browser's: it offers TARGETS, UTF8_STRING
// ("rich copy") and text/html ("<b>rich copy</b>") and refuses every other target.

namespace {

using pm::x11::intern_atom;
using pm::x11::send_selection_notify;

enum class Mode { Silent, StallIncr, DieIncr, Garbage, Rich };

bool parse(std::string_view name, Mode& mode) {
    const struct {
        std::string_view name;
        Mode mode;
    } modes[] = {{"silent", Mode::Silent},
                 {"stall-incr", Mode::StallIncr},
                 {"die-incr", Mode::DieIncr},
                 {"garbage", Mode::Garbage},
                 {"rich", Mode::Rich}};
    for (const auto& m : modes) {
        if (m.name == name) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

void serve_rich(xcb_connection_t* c, const xcb_selection_request_event_t& request) {
    const xcb_atom_t targets = intern_atom(c, "TARGETS");
    const xcb_atom_t utf8 = intern_atom(c, "UTF8_STRING");
    const xcb_atom_t html = intern_atom(c, "text/html");
    const auto put = [&](xcb_atom_t type, std::uint8_t format, std::uint32_t count,
                         const void* data) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type,
                            format, count, data);
        send_selection_notify(c, request, request.property);
    };
    if (request.target == targets) {
        const xcb_atom_t offered[] = {targets, utf8, html};
        put(XCB_ATOM_ATOM, 32, 3, offered);
    } else if (request.target == utf8) {
        put(utf8, 8, 9, "rich copy");
    } else if (request.target == html) {
        put(html, 8, 16, "<b>rich copy</b>");
    } else {
        send_selection_notify(c, request, XCB_NONE);
    }
}

} // namespace

int main(int argc, char** argv) {
    Mode mode;
    if (argc != 2 || !parse(argv[1], mode)) {
        std::fprintf(stderr, "usage: x11clip-fake-owner silent|stall-incr|die-incr|garbage|rich\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        return 1;
    }
    const xcb_atom_t clipboard = intern_atom(c, "CLIPBOARD");
    const xcb_atom_t incr = intern_atom(c, "INCR");
    const xcb_atom_t net_wm_pid = intern_atom(c, "_NET_WM_PID");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, net_wm_pid, XCB_ATOM_CARDINAL, 32, 1,
                        &pid);
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const std::string chunk(4096, 'a');
    bool incr_started = false;
    bool chunk_sent = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST && mode != Mode::Silent) {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (mode == Mode::Rich) {
                serve_rich(c, request);
            } else if (mode == Mode::Garbage) {
                const xcb_atom_t junk[3] = {clipboard, incr, window};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    XCB_ATOM_ATOM, 32, 3, junk);
                send_selection_notify(c, request, request.property);
            } else if (!incr_started) {
                const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
                const std::uint32_t size = 1u << 20;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    incr, 32, 1, &size);
                send_selection_notify(c, request, request.property);
                incr_started = true;
            }
        } else if (type == XCB_PROPERTY_NOTIFY && incr_started && !chunk_sent) {
            const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change.state == XCB_PROPERTY_DELETE) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, change.window, change.atom,
                                    intern_atom(c, "UTF8_STRING"), 8,
                                    static_cast<std::uint32_t>(chunk.size()), chunk.data());
                chunk_sent = true;
                if (mode == Mode::DieIncr) {
                    xcb_flush(c);
                    std::free(event);
                    // Dies without a goodbye, as a crashing owner does.
                    _exit(0);
                }
            }
        }
        std::free(event);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}
