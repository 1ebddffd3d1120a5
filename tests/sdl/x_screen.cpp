// Reading the X screen for the desktop tests: pixels, pop-up windows, windows by title.
#include "x_screen.h"

#include <algorithm>
#include <cstdlib>

namespace corvane::test {

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc, so they must go back through free, not delete. A null reply
// may be wrapped too: unique_ptr skips its deleter for null, and callers test the result.
template <typename Reply>
Owned<Reply> own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

} // namespace

std::optional<XPlace> difference(const ScreenPart& before, const ScreenPart& after) {
    // Grabs of different places cannot be matched pixel by pixel, so the whole earlier place
    // counts as changed.
    if (before.place != after.place) {
        return before.place;
    }
    const XPlace& p = before.place;
    // The bounds start inside out, so that the first differing pixel sets all four. For a place at
    // 10,20 of size 5 x 4 they start as x0 = 15, y0 = 24, x1 = 9, y1 = 19.
    int x0 = p.x + p.width, y0 = p.y + p.height, x1 = p.x - 1, y1 = p.y - 1;
    for (int y = p.y; y < p.y + p.height; ++y) {
        for (int x = p.x; x < p.x + p.width; ++x) {
            if (before.at(x, y) != after.at(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // Still inside out means that no pixel differed.
    if (x1 < x0) {
        return std::nullopt;
    }
    // Both ends are inclusive, hence the + 1: a single difference at 12,21 gives {12, 21, 1, 1}.
    return XPlace{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::unique_ptr<XScreen> XScreen::connect(const XvfbServer& x) {
    xcb_connection_t* connection = xcb_connect(x.display().c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    return std::unique_ptr<XScreen>(new XScreen(connection, root));
}

XScreen::~XScreen() {
    xcb_disconnect(connection_);
}

std::optional<ScreenPart> XScreen::grab(const XPlace& place) {
    auto reply = own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(place.x),
                      std::int16_t(place.y), std::uint16_t(place.width),
                      std::uint16_t(place.height), ~0u),
        nullptr));
    if (!reply) {
        return std::nullopt;
    }
    // Xvfb's 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte.
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    const std::size_t count = std::size_t(place.width) * std::size_t(place.height);
    // Checked before any pixel is read, because the loop below trusts count: a 3 x 2 place needs
    // 24 bytes.
    if (std::size_t(xcb_get_image_data_length(reply.get())) < count * 4) {
        return std::nullopt;
    }
    ScreenPart part{place, {}};
    part.pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Drops the unused top byte, so that comparing two grabs compares colours alone.
        part.pixels.push_back(data[i] & 0xFFFFFFu);
    }
    return part;
}

std::vector<xcb_window_t> XScreen::children(xcb_window_t window) {
    auto tree =
        own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    // The ids lie inside the reply, which is freed on return, so they are copied out. They keep
    // the server's order, bottom first, which stacked_above relies on.
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

std::optional<XPlace> XScreen::place_on_screen(xcb_window_t window) {
    // The position in a geometry reply is relative to the parent, so only the size is taken from
    // it. The origin comes from translating the window's own 0,0 to the root: a borderless window
    // at 4,24 in a borderless frame at 100,50 gives 104,74.
    auto geometry =
        own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    auto at = own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !at) {
        return std::nullopt;
    }
    return XPlace{at->dst_x, at->dst_y, geometry->width, geometry->height};
}

std::string XScreen::name(xcb_window_t window) {
    // The length counts 32-bit units, so at most 1024 bytes of the name are read. Any property
    // type is accepted, and the text is built from its length because it need not be terminated.
    auto reply =
        own(xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr));
    if (!reply) {
        return {};
    }
    const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(text, std::size_t(xcb_get_property_value_length(reply.get())));
}

std::vector<XPlace> XScreen::menus() {
    std::vector<XPlace> shown;
    for (xcb_window_t window : children(root_)) {
        auto attributes = own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        if (attributes && attributes->override_redirect &&
            attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            // A window manager keeps helper windows of its own off the screen.
            std::optional<XPlace> place = place_on_screen(window);
            // Keeps a window only if its right and bottom edges lie past the screen's origin: one
            // of 50 x 50 at -100,-100 ends at -50 and is left out.
            if (place && place->x + place->width > 0 && place->y + place->height > 0) {
                shown.push_back(*place);
            }
        }
    }
    return shown;
}

std::vector<XScreen::Found> XScreen::find_shown(const std::string& title) {
    std::vector<Found> found;
    // Our windows are children of the root, or of a window manager's frame there.
    for (xcb_window_t top : children(root_)) {
        // Looks at two levels only: the root's child and that window's direct children. The child
        // of the root is kept as top in either case.
        std::vector<xcb_window_t> candidates{top};
        for (xcb_window_t inner : children(top)) {
            candidates.push_back(inner);
        }
        for (xcb_window_t window : candidates) {
            auto attributes = own(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, window), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                name(window) == title) {
                found.push_back({window, top});
            }
        }
    }
    return found;
}

std::optional<XPlace> XScreen::shown_window(const std::string& title) {
    const std::vector<Found> found = find_shown(title);
    // A title shared by several shown windows is as unusable as one that is not found, since
    // nothing tells which is meant.
    if (found.size() != 1) {
        return std::nullopt;
    }
    return place_on_screen(found.front().window);
}

std::string XScreen::focused_name() {
    auto focus =
        own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // The values 0 and 1 stand for no focus and for focus that follows the pointer's root; only
    // larger ones are window ids that can be asked for a name.
    return focus && focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? name(focus->focus)
                                                                : std::string();
}

bool XScreen::stacked_above(const std::string& upper, const std::string& lower) {
    const std::vector<Found> a = find_shown(upper), b = find_shown(lower);
    if (a.size() != 1 || b.size() != 1) {
        return false;
    }
    // The root's children come bottom first.
    const std::vector<xcb_window_t> order = children(root_);
    // The windows may sit in different frames, so their root children are compared, as only
    // siblings have a stacking order. With the order {5, 8, 9}, top 9 is above top 5. Two windows
    // under the same top compare equal, which gives false.
    return std::find(order.begin(), order.end(), a.front().top) >
           std::find(order.begin(), order.end(), b.front().top);
}

} // namespace corvane::test
