// Top-level windows on a real X server: place, moves both ways, pixels, scale, roles, close.
#include "sdl_host_fixture.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace corvane::test {
namespace {

using pm::Rect;

constexpr std::uint32_t kBlue = 0x2040C0;
constexpr std::uint32_t kRed = 0xE02020;
constexpr std::uint32_t kGreen = 0x20B040;

// Xvfb's screen is 1280 x 1024, so PM's y1 = 1024 - host top.
constexpr int kScreenHeight = 1024;

TEST_F(SdlHostTest, AWindowAppearsAtItsDesktopPlaceAndMovesBothWays) {
    start_host();
    ASSERT_EQ(host_->screen_size(), (pm::Size{1280, kScreenHeight}));
    const Rect rect{100, 500, 400, 700}; // 300 x 200, top edge at PM y 700
    const xcb_window_t window = show_window(1, rect, "corvane-place", kBlue);
    EXPECT_EQ(probe_->place(window), (XPlace{100, kScreenHeight - 700, 300, 200}));

    // pm moves and sizes it.
    host_->window_moved(1, {50, 100, 450, 350});
    EXPECT_EQ(probe_->place(window), (XPlace{50, kScreenHeight - 350, 400, 250}));

    // Someone else moves it: pm hears of the new place, in its own coordinates.
    ASSERT_TRUE(probe_->xdotool({"windowmove", "--sync", std::to_string(window), "200", "300"}));
    const std::optional<pm::HostMoveEvent> moved = wait_for<pm::HostMoveEvent>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->window, 1u);
    EXPECT_EQ(moved->rect, (Rect{200, kScreenHeight - 300 - 250, 600, kScreenHeight - 300}));

    // A window that pm lets be sized (a frame with a sizing border), within its limits.
    pm::FrameParts parts;
    parts.sizable = true;
    parts.min_size = {100, 40};
    parts.max_size = {1280, kScreenHeight};
    host_->window_frame(1, parts);
    ASSERT_TRUE(probe_->xdotool({"windowsize", "--sync", std::to_string(window), "320", "180"}));
    const std::optional<pm::HostMoveEvent> sized = wait_for<pm::HostMoveEvent>();
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->rect, (Rect{200, kScreenHeight - 300 - 180, 520, kScreenHeight - 300}));

    // pm's own move is not reported back to it.
    host_->window_moved(1, {10, 10, 330, 190});
    EXPECT_FALSE(wait_for<pm::HostMoveEvent>(kQuietPeriod));
}

TEST_F(SdlHostTest, OnlyDamagedPartsArePresented) {
    start_host();
    const xcb_window_t window = show_window(1, {100, 500, 200, 600}, "corvane-damage", kBlue);
    const std::optional<XPlace> place = probe_->place(window);
    ASSERT_TRUE(place);
    EXPECT_EQ(probe_->pixel(place->x + 50, place->y + 50), kBlue);

    // Red at surface (10..20, 10..20) is damaged; green at (60..70, 60..70) is drawn unreported.
    paint(1, {60, 60, 70, 70}, kGreen, {});
    paint(1, {10, 10, 20, 20}, kRed, {10, 10, 20, 20});
    EXPECT_EQ(probe_->pixel(place->x + 15, place->y + 15), kRed);
    EXPECT_EQ(probe_->pixel(place->x + 65, place->y + 65), kBlue);
    EXPECT_EQ(probe_->pixel(place->x + 25, place->y + 15), kBlue);

    // Hidden and shown again, the host repaints from its own copy: no present from pm needed.
    host_->window_shown(1, pm::Visibility::Hidden);
    host_->window_shown(1, pm::Visibility::Shown);
    while (host_->poll_event()) {
    }
    EXPECT_EQ(probe_->pixel(place->x + 15, place->y + 15), kRed);
}

TEST_F(SdlHostTest, ScaleTwoShowsEveryPixelAsASquareAndMapsThePointerBack) {
    pm::sdl::SdlHostOptions options = test_options();
    options.scale = 2;
    start_host(options);
    EXPECT_EQ(host_->scale(), 2);
    ASSERT_EQ(host_->screen_size(), (pm::Size{640, 512}));
    const xcb_window_t window = show_window(1, {10, 400, 60, 440}, "corvane-scaled", kBlue);
    EXPECT_EQ(probe_->place(window), (XPlace{20, (512 - 440) * 2, 100, 80}));

    paint(1, {3, 2, 4, 3}, kRed, {3, 2, 4, 3});
    const int left = 20 + 3 * 2;
    const int top = (512 - 440) * 2 + 2 * 2;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(probe_->pixel(left + dx, top + dy), kRed) << dx << "," << dy;
        }
    }
    EXPECT_EQ(probe_->pixel(left + 2, top), kBlue);
    EXPECT_EQ(probe_->pixel(left, top + 2), kBlue);

    // Host pixel (7, 5) in the window is logical (3, 2) from its top left: PM (13, 437).
    ASSERT_TRUE(
        probe_->xdotool({"mousemove", "--window", std::to_string(window), "7", "5", "click", "1"}));
    const std::optional<pm::MouseButtonEvent> click = wait_for<pm::MouseButtonEvent>();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->pos, (pm::Point{13, 437}));
}

TEST_F(SdlHostTest, TheEnvironmentOverridesTheScaleSetting) {
    ::setenv("CORVANE_SCALE", "3", 1);
    pm::sdl::SdlHostOptions options = test_options();
    options.scale = 2;
    start_host(options);
    EXPECT_EQ(host_->scale(), 3);
    EXPECT_EQ(host_->screen_size(), (pm::Size{1280 / 3, 1024 / 3}));
}

TEST_F(SdlHostTest, AWindowManagerCloseBecomesACloseRequest) {
    start_host();
    const xcb_window_t window = show_window(7, {100, 100, 300, 300}, "corvane-close", kBlue);
    probe_->request_close(window);
    const std::optional<pm::CloseRequestEvent> close = wait_for<pm::CloseRequestEvent>();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->window, 7u);
    // The window stays until pm destroys it.
    EXPECT_TRUE(probe_->place(window));
    host_->window_destroyed(7);
    EXPECT_FALSE(probe_->find_window("corvane-close", kQuietPeriod));
}

TEST_F(SdlHostTest, RolesDecideTaskbarEntriesAndPopUps) {
    start_host();
    const xcb_window_t frame = show_window(1, {100, 100, 300, 300}, "corvane-frame", kBlue);
    EXPECT_EQ(probe_->property(frame, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);

    // A menu declared before it is first shown is an override-redirect pop-up above the rest.
    const xcb_window_t menu =
        show_window(2, {120, 150, 200, 290}, "corvane-menu", kGreen, pm::sdl::WindowKind::Menu);
    EXPECT_NE(probe_->info(menu).find("Override Redirect State: yes"), std::string::npos);

    // A dialog is transient for its owner, which keeps it above the owner.
    host_->window_created(4, {150, 120, 250, 220});
    host_->window_role(4, pm::WindowRole::Dialog, 1);
    host_->window_title(4, "corvane-dialog");
    host_->window_shown(4, pm::Visibility::Shown);
    const std::optional<xcb_window_t> dialog =
        probe_->find_window("corvane-dialog", kEventPatience);
    ASSERT_TRUE(dialog);
    std::ostringstream owner;
    owner << "0x" << std::hex << frame;
    EXPECT_NE(probe_->property(*dialog, "WM_TRANSIENT_FOR").find(owner.str()), std::string::npos)
        << probe_->property(*dialog, "WM_TRANSIENT_FOR");

    // A window without a task-list entry keeps out of the taskbar; listed later, it joins it.
    const xcb_window_t utility =
        show_window(3, {400, 100, 500, 200}, "corvane-utility", kRed, pm::sdl::WindowKind::Utility);
    EXPECT_NE(probe_->property(utility, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);
    host_->window_task_list(3, pm::TaskList::Listed);
    const std::optional<xcb_window_t> remade =
        probe_->find_window("corvane-utility", kEventPatience);
    ASSERT_TRUE(remade);
    EXPECT_NE(*remade, utility) << "a new role needs a new SDL window";
    EXPECT_EQ(probe_->property(*remade, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);
    const std::optional<XPlace> place = probe_->place(*remade);
    ASSERT_TRUE(place);
    EXPECT_EQ(probe_->pixel(place->x + 5, place->y + 5), kRed) << "repainted from the kept picture";
}

TEST_F(SdlHostTest, AMenuShownAgainAppearsWithItsNewPixels) {
    start_host();
    show_window(1, {100, 100, 300, 300}, "corvane-frame", kBlue);
    const xcb_window_t menu =
        show_window(2, {120, 150, 200, 290}, "corvane-menu", kGreen, pm::sdl::WindowKind::Menu);
    host_->window_shown(2, pm::Visibility::Hidden);
    host_->window_shown(2, pm::Visibility::Shown);
    EXPECT_NE(probe_->info(menu).find("IsUnMapped"), std::string::npos)
        << "not with the last showing's picture";
    paint(2, {0, 0, 80, 140}, kRed, {0, 0, 80, 140});
    EXPECT_NE(probe_->info(menu).find("IsViewable"), std::string::npos);
    const std::optional<XPlace> place = probe_->place(menu);
    ASSERT_TRUE(place);
    EXPECT_EQ(probe_->pixel(place->x + 5, place->y + 5), kRed);
}

TEST_F(SdlHostTest, PointerShapesAreTheSystemCursors) {
    start_host();
    const xcb_window_t window = show_window(1, {100, 100, 300, 300}, "corvane-pointer", kBlue);
    ASSERT_TRUE(probe_->xdotool({"mousemove", "--window", std::to_string(window), "50", "50"}));
    // SDL's requests and ours reach the server on different connections: wait for the change.
    const auto cursor_once = [&](const std::function<bool(const std::vector<std::uint32_t>&)>& ok) {
        std::optional<std::vector<std::uint32_t>> image;
        for (int tries = 0; tries < 200; ++tries) {
            image = probe_->cursor_image();
            if (image && ok(*image)) {
                break;
            }
            std::this_thread::sleep_for(Millis(10));
        }
        return image;
    };
    std::vector<std::vector<std::uint32_t>> seen;
    for (pm::PointerShape shape : {pm::PointerShape::Arrow, pm::PointerShape::Text,
                                   pm::PointerShape::SizeWE, pm::PointerShape::SizeNS}) {
        host_->set_pointer(shape);
        const std::optional<std::vector<std::uint32_t>> image =
            cursor_once([&](const auto& now) { return seen.empty() || now != seen.back(); });
        ASSERT_TRUE(image);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), *image), 0) << "shape " << int(shape);
        seen.push_back(*image);
    }
    // Asking again for a shape shows the same cursor as before.
    host_->set_pointer(pm::PointerShape::Text);
    EXPECT_EQ(cursor_once([&](const auto& now) { return now == seen[1]; }), seen[1]);
}

TEST_F(SdlHostTest, VirtualDesktopComposesWindowsInPmOrder) {
    pm::sdl::SdlHostOptions options = test_options();
    options.mode = pm::sdl::DesktopMode::VirtualDesktop;
    start_host(options);
    EXPECT_EQ(host_->mode(), pm::sdl::DesktopMode::VirtualDesktop);
    const pm::Size screen = host_->screen_size();
    show_window(1, {0, 0, 100, 100}, "corvane-lower", kBlue);
    // The host window takes the title of the topmost task-list frame.
    const std::optional<xcb_window_t> desktop =
        probe_->find_window("corvane-lower", kEventPatience);
    ASSERT_TRUE(desktop);
    show_window(2, {50, 50, 150, 150}, "corvane-upper", kRed);
    const std::optional<XPlace> place = probe_->place(*desktop);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, screen.width);
    EXPECT_EQ(place->height, screen.height);

    // PM (75, 75) lies in both windows; the screen's rows count from the top.
    const int x = place->x + 75;
    const int y = place->y + screen.height - 1 - 75;
    EXPECT_EQ(probe_->pixel(x, y), kRed);
    const pm::TopLevelId lower_on_top[] = {1, 2};
    host_->window_order(lower_on_top, 1);
    EXPECT_EQ(probe_->pixel(x, y), kBlue);
    EXPECT_EQ(probe_->pixel(place->x + 125, place->y + screen.height - 1 - 125), kRed);

    ASSERT_TRUE(
        probe_->xdotool({"mousemove", "--window", std::to_string(*desktop), std::to_string(75),
                         std::to_string(screen.height - 1 - 75), "click", "1"}));
    const std::optional<pm::MouseButtonEvent> click = wait_for<pm::MouseButtonEvent>();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->pos, (pm::Point{75, 75}));
}

} // namespace
} // namespace corvane::test
