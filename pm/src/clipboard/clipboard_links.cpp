// The clipboard's links to the Core it belongs to: the viewer's window and the host.
#include "clipboard/clipboard.h"

#include "core/core.h"
#include "host/host.h"
#include "pm/pmwin.h"

namespace pm {
namespace {

class CoreLinks : public ClipboardLinks {
public:
    explicit CoreLinks(Core& core) : core_(core) {}

    bool is_window(HWND hwnd) override { return WinIsWindow(core_.anchor(), hwnd) == TRUE; }
    void send_draw_clipboard(HWND viewer) override {
        WinSendMsg(viewer, WM_DRAWCLIPBOARD, nullptr, nullptr);
    }
    void set_desktop_text(OutgoingText cf_text, ClipboardWriteKind kind) override {
        core_.host().set_clipboard_text(std::move(cf_text), kind);
    }

private:
    Core& core_;
};

} // namespace

Clipboard::Clipboard(Core& core) : Clipboard(std::make_unique<CoreLinks>(core)) {
    core.set_desktop_clipboard_receiver([this](ClipboardChangedEvent change) {
        on_desktop_text_changed(std::move(change.text), change.form, change.automatic_write);
    });
}

} // namespace pm
