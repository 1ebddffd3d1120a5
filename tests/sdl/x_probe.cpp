// Looks at the X server the way a user's tools do: xdotool, xwininfo and the screen's pixels.
#include "x_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace corvane::test {

namespace {

// Long enough for a loaded machine; a missing window still ends the test.
constexpr Millis kToolPatience{20000};

// Waits for the tool to finish, handing kToolPatience to run_process as the limit. The exit code
// is left for the caller to judge, so a tool that fails still returns whatever it printed.
ProcessOutput run_on(const XvfbServer& x, std::vector<std::string> argv) {
    SpawnOptions options;
    options.argv = std::move(argv);
    options.env = {x.display_env()};
    return run_process(options, {}, kToolPatience);
}

// Reads the number after the first occurrence of the label. atoi skips the spaces in between and
// stops at the first non-digit, so "Width: 640" gives 640. Only a missing label gives nullopt; a
// label with no number after it reads as 0.
std::optional<int> field(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::atoi(text.c_str() + at + label.size());
}

} // namespace

std::unique_ptr<XProbe> XProbe::connect(const XvfbServer& x) {
    xcb_connection_t* connection = xcb_connect(x.display().c_str(), nullptr);
    // xcb_connect reports failure through the connection object, not by returning null, and that
    // object must be released with xcb_disconnect even when the connection failed.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    return std::unique_ptr<XProbe>(new XProbe(x, connection, root));
}

XProbe::~XProbe() {
    xcb_disconnect(connection_);
}

std::optional<xcb_window_t> XProbe::find_window(const std::string& title, Millis timeout,
                                                pid_t pid) {
    // With --all, a window must meet every condition given, so adding --pid narrows the match by
    // name instead of widening it.
    std::vector<std::string> search{"xdotool", "search", "--all"};
    if (pid != 0) {
        search.insert(search.end(), {"--pid", std::to_string(pid)});
    }
    // The anchors make the pattern cover the whole name: "Log" does not find a window called
    // "Login".
    search.insert(search.end(), {"--name", "^" + title + "$"});
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The search runs at least once, even with a timeout of zero. The deadline is looked at only
    // between rounds, so a slow xdotool run can end after it.
    do {
        const ProcessOutput found = run_on(x_, search);
        std::istringstream lines(found.out);
        std::vector<xcb_window_t> windows;
        // xdotool prints one decimal window id per line; the extraction fails at the end of the
        // output, which ends the loop.
        for (unsigned long id = 0; lines >> id;) {
            windows.push_back(static_cast<xcb_window_t>(id));
        }
        if (windows.size() == 1) {
            return windows.front();
        }
        // An empty result passes here and is simply tried again. Several matches record a test
        // failure without stopping, and the loop goes on, so each further round that still sees
        // duplicates records another.
        EXPECT_LE(windows.size(), 1u) << "more than one window is called " << title;
        std::this_thread::sleep_for(Millis(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string XProbe::property(xcb_window_t window, const char* name) {
    return run_on(x_, {"xprop", "-id", std::to_string(window), name}).out;
}

std::string XProbe::root_property(const char* name) {
    return run_on(x_, {"xprop", "-root", name}).out;
}

std::string XProbe::info(xcb_window_t window) {
    return run_on(x_, {"xwininfo", "-id", std::to_string(window)}).out;
}

// Asks for a single 32-bit unit of type WINDOW. When the property is absent or has another type,
// the server returns no value bytes, the length test fails and the result stays 0.
xcb_window_t XProbe::active_window() {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t active = 0;
    if (reply && xcb_get_property_value_length(reply) == sizeof active) {
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return active;
}

std::optional<XPlace> XProbe::place(xcb_window_t window) {
    const ProcessOutput info = run_on(x_, {"xwininfo", "-id", std::to_string(window)});
    const auto x = field(info.out, "Absolute upper-left X:");
    const auto y = field(info.out, "Absolute upper-left Y:");
    const auto width = field(info.out, "Width:");
    const auto height = field(info.out, "Height:");
    // These tests ask whether each label was found, not whether its value is non-zero, so a window
    // at 0,0 still has a place.
    if (info.exit_code != 0 || !x || !y || !width || !height) {
        return std::nullopt;
    }
    return XPlace{*x, *y, *width, *height};
}

std::optional<std::uint32_t> XProbe::pixel(int x, int y) {
    const std::vector<std::uint32_t> one = pixels({x, y, 1, 1});
    if (one.empty()) {
        return std::nullopt;
    }
    return one.front();
}

std::vector<std::uint32_t> XProbe::pixels(const XPlace& area) {
    // An image of the root includes the windows visible on top of it, so this reads what the
    // screen shows. The errors argument is null, so a refused request, such as an area reaching
    // past the screen, shows up only as a null reply.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
                      static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), ~0u),
        nullptr);
    if (!reply) {
        return {};
    }
    // Xvfb's 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte, rows unpadded.
    const std::size_t count = static_cast<std::size_t>(area.width) * area.height;
    std::vector<std::uint32_t> rgb;
    // A reply with fewer than four bytes per pixel is dropped whole: an area of 10 x 2 needs 80
    // bytes. The result therefore holds either width * height values or none.
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply)) >= 4 * count) {
        rgb.resize(count);
        std::memcpy(rgb.data(), xcb_get_image_data(reply), 4 * count);
        // The top byte carries no colour; clearing it lets callers compare with plain 0xRRGGBB
        // values.
        for (std::uint32_t& value : rgb)
            value &= 0xFFFFFF;
    }
    std::free(reply);
    return rgb;
}

std::vector<xcb_window_t> XProbe::viewable_windows() {
    std::vector<xcb_window_t> windows;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) {
        return windows;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
        // A window can be destroyed between the tree query and this request; its reply is then
        // null and the window is left out.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            windows.push_back(children[i]);
        }
        std::free(attributes);
    }
    std::free(tree);
    return windows;
}

std::optional<std::vector<std::uint32_t>> XProbe::cursor_image() {
    // XFixes expects a client to announce its version before it makes other requests of the
    // extension. The answer itself is not used.
    xcb_xfixes_query_version_reply_t* version = xcb_xfixes_query_version_reply(
        connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, 0), nullptr);
    std::free(version);
    xcb_xfixes_get_cursor_image_reply_t* reply = xcb_xfixes_get_cursor_image_reply(
        connection_, xcb_xfixes_get_cursor_image(connection_), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    // Four header values come first and the pixels follow from index 4, so a 16 x 16 cursor gives
    // 4 + 256 = 260 entries.
    std::vector<std::uint32_t> image = {reply->width, reply->height, reply->xhot, reply->yhot};
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    image.insert(image.end(), pixels,
                 pixels + xcb_xfixes_get_cursor_image_cursor_image_length(reply));
    std::free(reply);
    return image;
}

xcb_atom_t XProbe::atom(const char* name) {
    // The 0 means that the atom is created when it does not exist yet, so XCB_NONE comes back only
    // when the request fails. The name's length is sent because the protocol carries no
    // terminator.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return result;
}

void XProbe::request_close(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is where WM_PROTOCOLS messages belong.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // No reply is awaited, so without the flush the event could stay in xcb's output buffer.
    xcb_flush(connection_);
}

void XProbe::request_maximized(xcb_window_t window, bool maximized) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_WM_STATE");
    message.data.data32[0] = maximized ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 1; // from a program acting for the user
    // The message goes to the root, with the masks a window manager listens for there;
    // message.window tells it which window is meant.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

bool XProbe::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return run_on(x_, std::move(args)).exit_code == 0;
}

// Returns while xdotool may still be running, so the caller takes over the child. A failed spawn
// records a test failure and returns nullopt, which the caller has to check before using the
// child.
std::optional<ChildProcess> XProbe::start_xdotool(std::vector<std::string> args) {
    SpawnOptions options;
    options.argv = std::move(args);
    options.argv.insert(options.argv.begin(), "xdotool");
    options.env = {x_.display_env()};
    std::string error;
    std::optional<ChildProcess> child = ChildProcess::spawn(options, error);
    EXPECT_TRUE(child) << error;
    return child;
}

} // namespace corvane::test
