// The real desktop's host: SDL2 windows, keyboard, mouse and text input, and the X11 clipboard.
#pragma once

#include "desktop_backend.h"
#include "desktop_clipboard.h"
#include "desktop_geometry.h"
#include "key_hand_over.h"
#include "pointer_shapes.h"
#include "top_level.h"
#include "x_pointer_root.h"

#include <memory>
#include <optional>
#include <string>

namespace pm::sdl {

enum class DesktopMode {
    Auto,            // separate windows, unless the video driver cannot place windows
    SeparateWindows, // a host window per top-level window, at its desktop position
    VirtualDesktop,  // one host window that shows the whole PM desktop
};

struct SdlHostOptions {
    // CORVANE_DESKTOP=windows|virtual overrides Auto.
    DesktopMode mode = DesktopMode::Auto;
    // The host setting for the scale; CORVANE_SCALE overrides it, the display decides without.
    std::optional<int> scale;
    ClipboardSetup clipboard;
};

class SdlVideo;

class SdlHost final : public Host {
public:
    // Starts SDL's video (on the driver SDL_VIDEODRIVER names, else SDL's choice) and the
    // clipboard. Null, with the reason in `error`, when there is no video to be had.
    static std::unique_ptr<SdlHost> create(const SdlHostOptions& options, std::string& error);
    ~SdlHost() override;
    // SDL allows one video subsystem per process and the host owns it.
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    Size screen_size() const override { return geometry_.screen(); }
    Rect work_area() const override;
    Millis now() const override;

    std::optional<HostEvent> poll_event() override;
    std::optional<HostEvent> wait_event(Millis deadline) override;

    void window_created(TopLevelId id, Rect rect) override;
    void window_destroyed(TopLevelId id) override;
    void window_moved(TopLevelId id, Rect rect) override;
    void window_shown(TopLevelId id, Visibility visibility) override;
    void window_order(std::span<const TopLevelId> top_first, TopLevelId active) override;
    void window_title(TopLevelId id, std::string_view utf8) override;
    void window_icon(TopLevelId id, PixelsView icon) override;
    void window_task_list(TopLevelId id, TaskList entry) override;
    void set_pointer(PointerShape shape) override;
    void present(TopLevelId id, PixelsView pixels, std::span<const Rect> damaged) override;
    void set_clipboard_text(OutgoingText text, ClipboardWriteKind kind) override;
    void wake_on_readable(int fd) override;
    void on_display_lost(DisplayLostHandler handler) override;
    // A menu is a pop-up above all, a dialog is kept above its owner; both are best told
    // before the window is first shown (SDL fixes a window's kind when it makes it).
    void window_role(TopLevelId id, WindowRole role, TopLevelId owner) override;
    // Maximised and minimised by the window manager where there is one; moved and sized by
    // it through the frame's title bar and border.
    void window_state(TopLevelId id, DesktopState state) override;
    void window_frame(TopLevelId id, const FrameParts& parts) override;

    int scale() const { return geometry_.scale(); }
    DesktopMode mode() const { return mode_; }

private:
    SdlHost(std::unique_ptr<SdlVideo> video, DesktopGeometry geometry, DesktopMode mode);
    std::optional<HostEvent> translate(const SDL_Event& event);
    std::optional<HostEvent> key_press(const SDL_KeyboardEvent& key);
    std::optional<HostEvent> mouse_button(const SDL_MouseButtonEvent& button);
    // A mouse event's place in an SDL window as a desktop point; nullopt for a window of no one.
    std::optional<Point> pointer_at(Uint32 sdl_window, int x, int y) const;

    std::unique_ptr<SdlVideo> video_;
    DesktopGeometry geometry_;
    DesktopMode mode_;
    WindowTable table_;
    std::unique_ptr<DesktopBackend> backend_;
    PointerShapes pointers_;
    KeyHandOver hand_over_;
    // Separate windows move under the pointer: their mouse events are placed by the screen.
    std::optional<XPointerRoot> pointer_root_;
    // Its agent wakes the video's wait from its own thread, so it must go before the video.
    std::unique_ptr<DesktopClipboard> clipboard_;
    // pm's handler, for a clipboard whose connection is not the windows' display.
    DisplayLostHandler display_lost_ = nullptr;
};

} // namespace pm::sdl
