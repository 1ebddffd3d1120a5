// Which clipboard protocol the Wayland agent speaks, and what the host does where there is none,
// against a compositor that offers just the globals of each case.
#include "globals_server.h"

#include "sdl/desktop_clipboard.h"
#include "wayland/data_control.h"
#include "wayland/wayland_connection.h"

#include <gtest/gtest.h>
#include <wayland-client-protocol.h>

#include <cstdlib>
#include <sstream>

namespace corvane::test {
namespace {

struct ChoiceCase {
    const char* name;
    std::vector<GlobalsServer::Global> globals;
    const char* spoken;        // the manager bound; nullptr: the connection is refused
    std::uint32_t version = 0; // the version bound
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ChoiceCase> choice_cases() {
    const GlobalsServer::Global seat{&wl_seat_interface, 7};
    const GlobalsServer::Global ext{pm::wl::kExtDataControl.manager, 1};
    const GlobalsServer::Global wlr2{pm::wl::kWlrDataControl.manager, 2};
    const GlobalsServer::Global wlr1{pm::wl::kWlrDataControl.manager, 1};
    return {
        {"StandardBeforeWlroots", {seat, wlr2, ext}, "ext_data_control_manager_v1", 1},
        {"WlrootsVersionTwo", {seat, wlr2}, "zwlr_data_control_manager_v1", 2},
        {"WlrootsVersionOne", {wlr1, seat}, "zwlr_data_control_manager_v1", 1},
        {"NoDataControl", {seat}, nullptr},
        {"NoSeat", {ext}, nullptr},
    };
}

class ProtocolChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProtocolChoice, TheNewestOfferedFormIsSpoken) {
    std::unique_ptr<GlobalsServer> server = GlobalsServer::start(GetParam().globals);
    ASSERT_TRUE(server);
    pm::wl::WaylandOpen opened = pm::wl::WaylandConnection::open(server->socket().c_str());
    if (!GetParam().spoken) {
        EXPECT_FALSE(opened.connection);
        EXPECT_FALSE(opened.error.empty());
        return;
    }
    ASSERT_TRUE(opened.connection) << opened.error;
    EXPECT_EQ(opened.connection->protocol().global, GetParam().spoken);
    EXPECT_EQ(wl_proxy_get_class(opened.connection->manager()), std::string(GetParam().spoken));
    EXPECT_EQ(wl_proxy_get_version(opened.connection->manager()), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Globals, ProtocolChoice, ::testing::ValuesIn(choice_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A Wayland desktop without data-control (GNOME's, for one) gets no Wayland clipboard: the
// host goes on to X11 as on any X11 desktop, here to the in-process clipboard, as no X display
// is set either, and the one line on stderr says so.
TEST(ProtocolChoiceFallback, WithoutDataControlTheHostGoesOnToX11) {
    std::unique_ptr<GlobalsServer> server = GlobalsServer::start({{&wl_seat_interface, 7}});
    ASSERT_TRUE(server);
    ::setenv("WAYLAND_DISPLAY", server->socket().c_str(), 1);
    ::unsetenv("DISPLAY");
    std::ostringstream log;
    const std::unique_ptr<pm::sdl::DesktopClipboard> clipboard = pm::sdl::open_desktop_clipboard(
        {}, [] {}, log);
    ::unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(log.str(), "corvane: no X11 display (DISPLAY is not set): the clipboard stays "
                         "inside this program\n");
}

} // namespace
} // namespace corvane::test
