// A data-control device, the selection event, one receive and blocking reads.
#include "bare_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <algorithm>

namespace corvane::bench {

namespace {

using pm::wl::Proxy;

// The types an offer lists are not kept, because read() asks for one fixed type whatever was
// announced.
void ignore_offer(void*, wl_proxy*, const char*) {}
constexpr pm::wl::OfferListener kOfferListener{ignore_offer};

} // namespace

// Opens the connection, attaches the listener and makes one roundtrip, so that the selection
// already present is in selection_ before the caller gets the reader.
std::unique_ptr<BareWaylandReader> BareWaylandReader::connect(const std::string& socket) {
    pm::wl::WaylandOpen opened = pm::wl::WaylandConnection::open(socket.c_str());
    if (!opened.connection) {
        return nullptr;
    }
    std::unique_ptr<BareWaylandReader> reader(new BareWaylandReader(std::move(opened.connection)));
    pm::wl::WaylandConnection& w = *reader->wayland_;
    reader->device_ = pm::wl::get_data_device(w.protocol(), w.manager(), w.seat());
    // Static because libwayland keeps the pointer to the listener table rather than a copy, and
    // events arrive long after connect() has returned.
    static constexpr pm::wl::DeviceListener kDeviceListener{
        [](void* data, wl_proxy*, wl_proxy* offer) {
            auto& self = *static_cast<BareWaylandReader*>(data);
            // An offer announces its types right after it is introduced, so its listener has to be
            // attached here, before the next event is dispatched.
            pm::wl::listen(offer, kOfferListener, nullptr);
            self.offers_.push_back(pm::wl::adopt_offer(offer));
        },
        [](void* data, wl_proxy*, wl_proxy* offer) {
            auto& self = *static_cast<BareWaylandReader*>(data);
            const auto found = std::find_if(self.offers_.begin(), self.offers_.end(),
                                            [&](const Proxy& o) { return o.get() == offer; });
            // The chosen offer is moved out before the clear, which destroys the ones left over. A
            // null offer, sent when the clipboard is empty, matches nothing and leaves selection_
            // empty.
            self.selection_ = found != self.offers_.end() ? std::move(*found) : Proxy();
            self.offers_.clear();
            // Counts empty selections too, so that wait_selection() wakes for them and then
            // returns false.
            ++self.selections_;
        },
        [](void*, wl_proxy*) {},
        [](void* data, wl_proxy*, wl_proxy*) {
            // Offers made for the primary selection are dropped; selection_ and the count stay as
            // they are, so this does not end a wait.
            static_cast<BareWaylandReader*>(data)->offers_.clear();
        },
    };
    // Must come before the roundtrip, since events for a proxy without a listener are discarded.
    // The raw pointer stays valid when the unique_ptr is returned, as the object itself does not
    // move.
    pm::wl::listen(reader->device_.get(), kDeviceListener, reader.get());
    // The selection at start is not a change.
    if (wl_display_roundtrip(w.display()) < 0) {
        return nullptr;
    }
    reader->selections_ = 0;
    return reader;
}

bool BareWaylandReader::wait_selection(std::chrono::milliseconds timeout) {
    wl_display* display = wayland_->display();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Compared by count, not by offer, so an event still unread on the socket when the call begins
    // also ends the wait.
    const int before = selections_;
    while (selections_ == before) {
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        // The time left is cut to whole milliseconds, so less than 1 ms counts as expired. One
        // dispatch may bring only other events, hence the loop.
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0 ||
            wl_display_dispatch(display) < 0) {
            return false;
        }
    }
    return selection_ != nullptr;
}

std::optional<std::string_view> BareWaylandReader::read() {
    int ends[2];
    if (!selection_ || ::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    ::fcntl(ends[0], F_SETPIPE_SZ, static_cast<int>(kChunk));
    pm::wl::receive(selection_.get(), "text/plain;charset=utf-8", ends[1]);
    ::close(ends[1]);
    // The receive request sits in libwayland's buffer until flushed; without this the owner would
    // never be asked and the read below would block forever.
    wl_display_flush(wayland_->display());
    std::size_t length = 0;
    for (;;) {
        // The buffer only grows, so that a text of the same size as the last costs no page.
        if (buffer_.size() < length + kChunk) {
            // Keeps a full chunk free after length. From empty it grows to 1 MiB; after a first
            // read of 64 KiB it needs 1 MiB + 64 KiB and doubles to 2 MiB.
            buffer_.resize(std::max(2 * buffer_.size(), length + kChunk));
        }
        const ssize_t got = ::read(ends[0], buffer_.data() + length, kChunk);
        if (got <= 0) {
            ::close(ends[0]);
            // Zero means the writing end was closed, so an empty text gives an empty view, not
            // nullopt. The view points into buffer_ and holds only until the next read().
            return got == 0 ? std::optional<std::string_view>({buffer_.data(), length})
                            : std::nullopt;
        }
        length += static_cast<std::size_t>(got);
    }
}

} // namespace corvane::bench
