// The text of a read: room made once, the owner's bytes converted as they come.
#include "text_assembly.h"

#include "text_encoding.h"

#include <algorithm>
#include <utility>

namespace pm::cliptext {

namespace {

// A stream's staging buffer is made this large at most before the bytes show the need.
constexpr std::size_t kMaxReservedStaging = std::size_t{64} << 20;
// And at least this large: a text sent as a stream is large, and one of unknown size (xclip
// announces none, a pipe never does) is not copied from smaller buffers as it grows, which
// would also write twice its size of fresh memory. Only what is written is memory; with the
// room for CR LF line ends the buffer is still one that the recycler keeps.
constexpr std::size_t kLeastStreamRoom = std::size_t{60} << 20;
static_assert(kLeastStreamRoom + kLeastStreamRoom / 16 <= TextRecycler::kLargestKept);

// A new buffer with room for `bytes`, on ordinary pages, as every text buffer of ours is. Huge
// pages would take one fault per
// 2 MB instead of one per 4 KiB, but each of those faults waits while the system finds a free
// huge page (by compaction, or from the host of a virtual machine that was given the free memory
// back): a fresh 50 MB text was read 110-140 ms slower on huge pages than on ordinary ones in
// the runs where that happened, and 15-25 ms slower than into a recycled buffer on ordinary
// ones, every time. The texts after the first go into recycled buffers, which take no faults.
std::string fresh_room(std::size_t bytes) {
    std::string room;
    room.reserve(bytes);
    return room;
}

// Makes room for `more` bytes, growing geometrically so that refills stay rare.
void make_room(std::string& buffer, std::size_t more) {
    if (buffer.capacity() - buffer.size() >= more) {
        return;
    }
    std::string bigger = fresh_room(std::max(buffer.size() + more, 2 * buffer.capacity()));
    bigger.append(buffer);
    buffer.swap(bigger);
}

} // namespace

void TextAssembly::begin(std::size_t expected) {
    cancel();
    received_ = 0;
    if (form_ == TextForm::CrLf) {
        // The room the normalizer wants: the text with a CR before one byte in sixteen.
        normalizer_.emplace(utf8::LineEnd::CrLf, utf8::NulByte::Symbol, expected,
                            room_for(expected + expected / 16));
        return;
    }
    if (staging_.capacity() < expected) {
        staging_ = room_for(expected);
    }
}

void TextAssembly::begin_stream(std::size_t announced) {
    // The last text's size is the better guess where it is larger, texts of one size coming
    // in a row; room that is never written costs nothing.
    const std::size_t guess = std::max(announced, last_text_size_);
    begin(std::max(kLeastStreamRoom, std::min(guess, kMaxReservedStaging)));
}

std::string TextAssembly::room_for(std::size_t bytes) {
    std::string kept = recycler_->take(bytes);
    return kept.capacity() >= bytes ? std::move(kept) : fresh_room(bytes);
}

bool TextAssembly::add(std::string_view bytes, SourceEncoding encoding) {
    if (received_ + bytes.size() > kMaxText) {
        return false;
    }
    received_ += bytes.size();
    // Latin-1 converts byte by byte, so each piece converts on its own.
    std::string from_latin1;
    if (encoding == SourceEncoding::Latin1) {
        from_latin1 = latin1_to_utf8(bytes);
        bytes = from_latin1;
    }
    if (normalizer_) {
        normalizer_->add(bytes);
    } else {
        make_room(staging_, bytes.size());
        staging_.append(bytes);
    }
    return true;
}

std::string TextAssembly::take() {
    last_text_size_ = received_;
    if (normalizer_) {
        return std::move(*std::exchange(normalizer_, std::nullopt)).take();
    }
    // The owner's bytes are the text: handed over, not copied.
    return std::exchange(staging_, std::string());
}

void TextAssembly::cancel() {
    staging_.clear();
    normalizer_.reset();
}

} // namespace pm::cliptext
