// Whether the X server that DISPLAY names answers, asked with a time limit before SDL asks.
#include "display_answer.h"

#include <X11/Xlib.h>

#include <future>
#include <thread>

namespace pm::sdl {

DisplayAnswer ask_display(std::chrono::milliseconds patience) {
    std::packaged_task<bool()> open([] {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        XCloseDisplay(display);
        return true;
    });
    std::future<bool> answered = open.get_future();
    std::thread asker(std::move(open));
    if (answered.wait_for(patience) != std::future_status::ready) {
        asker.detach();
        return DisplayAnswer::Silent;
    }
    asker.join();
    return answered.get() ? DisplayAnswer::Answered : DisplayAnswer::Refused;
}

} // namespace pm::sdl
