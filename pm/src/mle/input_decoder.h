// Turns raw input bytes into the store's form: valid UTF-8 with LF as the one line end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pm::mle {

// One step of decoding at the start of a non-empty input that does not start a clean run.
struct DecodedStep {
    std::size_t consumed = 0; // input bytes taken
    char out[4] = {};         // what they become
    int out_length = 0;
    // The step ended at the end of the input with bytes that the next input could still
    // change: a CR (whose LF may follow) or the start of an unfinished UTF-8 sequence.
    bool open_at_end = false;
};

// Length of the leading run of bytes that pass through unchanged: ASCII other than CR, and
// whole valid characters past U+007F.
std::size_t clean_prefix(const char* p, std::size_t n);

// CR LF and a lone CR become LF; each maximal invalid subsequence (the Unicode standard's
// recommended practice) becomes U+FFFD; NUL and every other valid character stay.
DecodedStep decode_step(const char* p, std::size_t n);

// Decodes `in` into `out` (anything with append(const char*, std::size_t)). Returns the raw
// bytes at the end of `in` whose meaning the next input could change (see DecodedStep), empty
// if there are none: they have been written out as if the input ended there.
template <class Sink>
std::string decode_input(std::string_view in, Sink& out) {
    const char* p = in.data();
    std::size_t n = in.size();
    while (n > 0) {
        const std::size_t clean = clean_prefix(p, n);
        if (clean > 0) {
            out.append(p, clean);
            p += clean;
            n -= clean;
            continue;
        }
        const DecodedStep step = decode_step(p, n);
        out.append(step.out, static_cast<std::size_t>(step.out_length));
        if (step.open_at_end) {
            return std::string(p, step.consumed);
        }
        p += step.consumed;
        n -= step.consumed;
    }
    return {};
}

} // namespace pm::mle
