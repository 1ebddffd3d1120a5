// The clipboard's links to the System it belongs to: the viewer's window and the host.
#include "clipboard/clipboard.h"

#include "core/system.h"
#include "host/host.h"
#include "pm/pmwin.h"

#include <cassert>

namespace pm {
namespace {

class SystemLinks : public ClipboardLinks {
public:
    explicit SystemLinks(System& system) : system_(system) {}

    bool is_window(HWND hwnd) override { return WinIsWindow(system_.anchor(), hwnd) == TRUE; }
    void send_draw_clipboard(HWND viewer) override {
        WinSendMsg(viewer, WM_DRAWCLIPBOARD, nullptr, nullptr);
    }
    void set_desktop_text(std::string_view utf8_lf) override {
        system_.host().set_clipboard_text(utf8_lf);
    }

private:
    System& system_;
};

System& owning_system() {
    System* system = System::current();
    assert(system && "the System builds its clipboard while it is current");
    return *system;
}

} // namespace

Clipboard::Clipboard() : Clipboard(std::make_unique<SystemLinks>(owning_system())) {}

} // namespace pm
