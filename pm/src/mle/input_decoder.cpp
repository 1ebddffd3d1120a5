// Input repair: line ends and invalid UTF-8, past clean runs found sixteen ASCII bytes at once.
#include "mle/input_decoder.h"

#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <cstring>

namespace pm::mle {

std::size_t clean_prefix(const char* p, std::size_t n) {
    // Characters past U+007F are taken into the run one by one instead of ending it: a run then
    // goes from one line end to the next in most texts, and each run is one append to the sink.
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    std::size_t i = utf8::plain_run<utf8::RunStops{.cr = true}>(p, n);
    while (i < n && bytes[i] >= 0x80) {
        if (const std::size_t usual = n - i >= 3 ? utf8::usual_sequence_length(bytes + i) : 0) {
            i += usual;
        } else {
            const utf8::Decoded d = utf8::decode_at(bytes + i, n - i);
            if (d.validity == utf8::Validity::Invalid)
                break;
            i += d.length;
        }
        i += utf8::plain_run<utf8::RunStops{.cr = true}>(p + i, n - i);
    }
    return i;
}

DecodedStep decode_step(const char* p, std::size_t n) {
    if (p[0] == '\r') {
        if (n == 1) {
            return {1, {'\n'}, 1, true};
        }
        return {p[1] == '\n' ? 2u : 1u, {'\n'}, 1, false};
    }
    const std::string_view in(p, n);
    const utf8::Decoded d = utf8::decode(in);
    DecodedStep step{d.length, {}, 0, utf8::is_cut_short(in, d)};
    if (d.validity == utf8::Validity::Valid) {
        std::memcpy(step.out, p, d.length);
        step.out_length = d.length;
    } else {
        step.out_length = static_cast<int>(utf8::encode(utf8::kReplacement, step.out));
    }
    return step;
}

} // namespace pm::mle
