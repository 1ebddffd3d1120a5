// wlclip-fake-owner MODE: a misbehaving or unusual clipboard owner for the Wayland agent's tests.
#include "wayland/data_control.h"
#include "wayland/wayland_connection.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// It takes the selection and prints "ready", then "asked" on each request for its data, which
// it answers by MODE:
// silent keeps the pipe open and never writes; stall writes 4 KiB and keeps it open; trickle
// writes one byte every 100 ms and never ends; flood writes 200 MB and closes; each-type offers
// text/plain, TEXT, UTF8_STRING and STRING (in that order) and answers each with its own
// name; latin1 offers STRING alone and writes "caf\xe9"; image offers image/png alone. It
// runs until the selection is taken from it.

namespace {

using namespace pm::wl;

struct Owner {
    std::string mode;
    std::vector<int> held; // pipes kept open, never closed
    std::vector<int> trickling;
    bool cancelled = false;
};

std::vector<std::string> offered_types(std::string_view mode) {
    if (mode == "each-type") {
        return {"text/plain", "TEXT", "UTF8_STRING", "STRING"};
    }
    if (mode == "latin1") {
        return {"STRING"};
    }
    if (mode == "image") {
        return {"image/png"};
    }
    return {"text/plain;charset=utf-8"};
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void on_send(void* data, wl_proxy*, const char* mime_type, std::int32_t fd) {
    Owner& owner = *static_cast<Owner*>(data);
    std::printf("asked\n");
    std::fflush(stdout);
    const std::string_view mode = owner.mode;
    if (mode == "silent") {
        owner.held.push_back(fd);
    } else if (mode == "stall") {
        write_all(fd, std::string(4096, 'a'));
        owner.held.push_back(fd);
    } else if (mode == "trickle") {
        owner.trickling.push_back(fd);
    } else if (mode == "flood") {
        const std::string block(std::size_t{1} << 20, 'f');
        for (int i = 0; i < 200; ++i) {
            write_all(fd, block);
        }
        ::close(fd);
    } else if (mode == "each-type") {
        write_all(fd, mime_type);
        ::close(fd);
    } else if (mode == "latin1") {
        write_all(fd, "caf\xe9");
        ::close(fd);
    } else {
        ::close(fd);
    }
}

void on_cancelled(void* data, wl_proxy*) {
    static_cast<Owner*>(data)->cancelled = true;
}

constexpr SourceListener kSourceListener{on_send, on_cancelled};

} // namespace

int main(int argc, char** argv) {
    const std::string_view modes[] = {"silent",    "stall",  "trickle", "flood",
                                      "each-type", "latin1", "image"};
    if (argc != 2 || std::find(std::begin(modes), std::end(modes), argv[1]) == std::end(modes)) {
        std::fprintf(stderr, "usage: wlclip-fake-owner "
                             "silent|stall|trickle|flood|each-type|latin1|image\n");
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    WaylandOpen opened = WaylandConnection::open(nullptr);
    if (!opened.connection) {
        std::fprintf(stderr, "wlclip-fake-owner: %s\n", opened.error.c_str());
        return 1;
    }
    WaylandConnection& wayland = *opened.connection;
    Owner owner{argv[1], {}, {}, false};
    const Proxy device = get_data_device(wayland.protocol(), wayland.manager(), wayland.seat());
    const Proxy source = create_data_source(wayland.protocol(), wayland.manager());
    listen(source.get(), kSourceListener, &owner);
    for (const std::string& type : offered_types(owner.mode)) {
        offer_type(source.get(), type.c_str());
    }
    set_selection(device.get(), source.get());
    if (wl_display_roundtrip(wayland.display()) < 0) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display* display = wayland.display();
    while (!owner.cancelled) {
        wl_display_flush(display);
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int timeout = owner.trickling.empty() ? -1 : 100;
        if (::poll(&fd, 1, timeout) > 0 && wl_display_dispatch(display) < 0) {
            return 1;
        }
        for (const int pipe : owner.trickling) {
            write_all(pipe, "t");
        }
    }
    return 0;
}
