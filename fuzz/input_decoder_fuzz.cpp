// The edit control's input decoder on any bytes, split anywhere: it decodes as the whole-text
// normaliser does, and the open end it hands back is exactly what the next input can change.
#include "base/utf8.h"
#include "mle/input_decoder.h"

#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzz::require;

struct StringSink {
    std::string out;
    void append(const char* p, std::size_t n) { out.append(p, n); }
};

std::string store_form(std::string_view raw) {
    return pm::utf8::normalize(raw, pm::utf8::LineEnd::Lf);
}

// Bytes that continue an open end of every kind: an LF after a CR, and a continuation byte in
// each of the second-byte ranges that lead bytes allow (80..BF, A0..BF after E0, 80..9F after
// ED, 90..BF after F0, 80..8F after F4).
constexpr std::string_view kContinuers[] = {"\n", "\x80", "\x90", "\xA0"};

// Whether some next byte would change how the end of `raw` reads.
bool end_is_open(std::string_view raw) {
    const std::string alone = store_form(raw);
    for (const std::string_view next : kContinuers) {
        if (store_form(std::string(raw) + std::string(next)) != alone + store_form(next)) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says where the rest is split into a first and a second input.
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = rest.empty() ? 0 : data[0] % (rest.size() + 1);
    const std::string_view first = rest.substr(0, cut);
    const std::string_view second = rest.substr(cut);

    StringSink whole;
    require(pm::mle::decode_input(rest, whole).size() <= 3, "an open end is at most 3 bytes");
    require(whole.out == store_form(rest), "decoding matches the normaliser with LF line ends");

    StringSink head;
    const std::string open = pm::mle::decode_input(first, head);
    require(head.out == store_form(first), "a first piece decodes as if the input ended there");
    require(first.ends_with(open), "the open end is the end of the input");
    require(open.empty() != end_is_open(first), "an end is handed back exactly when it is open");

    // What the store does with a second piece: decode the open end again with it.
    const std::string_view closed = first.substr(0, first.size() - open.size());
    require(store_form(closed) + store_form(open + std::string(second)) == whole.out,
            "the closed part and the open end with the next piece read as the whole");
    return 0;
}
