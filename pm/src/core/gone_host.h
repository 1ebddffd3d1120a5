// The host that stands in for one whose display has gone, for the moments before the end.
#pragma once

#include "host/host.h"

#include <chrono>

namespace pm {

// Keeps the screen's size, keeps time, shows nothing and has no events: what is left to do
// (saving the settings) can run without a display.
class GoneHost final : public Host {
public:
    explicit GoneHost(Size screen) : screen_(screen) {}

    Size screen_size() const override { return screen_; }
    Millis now() const override;
    std::optional<HostEvent> poll_event() override { return std::nullopt; }
    std::optional<HostEvent> wait_event(Millis) override { return std::nullopt; }
    void window_created(TopLevelId, Rect) override {}
    void window_destroyed(TopLevelId) override {}
    void window_moved(TopLevelId, Rect) override {}
    void window_shown(TopLevelId, Visibility) override {}
    void window_order(std::span<const TopLevelId>, TopLevelId) override {}
    void window_title(TopLevelId, std::string_view) override {}
    void window_icon(TopLevelId, PixelsView) override {}
    void window_role(TopLevelId, WindowRole, TopLevelId) override {}
    void set_pointer(PointerShape) override {}
    void present(TopLevelId, PixelsView, std::span<const Rect>) override {}
    void set_clipboard_text(OutgoingText, ClipboardWriteKind) override {}

private:
    Size screen_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace pm
