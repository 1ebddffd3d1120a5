// Input repair: line ends and invalid UTF-8, with a vector fast path over clean ASCII.
#include "mle/input_decoder.h"

#include "mle/vector16.h"

#include <cstdint>
#include <cstring>

namespace pm::mle {
namespace {

bool block_is_clean(const char* p) {
    const V16 v = load16(p);
    V16 dirty = (v & 0x80) | (V16)(v == '\r');
    std::uint64_t half[2];
    std::memcpy(half, &dirty, sizeof half);
    return (half[0] | half[1]) == 0;
}

bool byte_is_clean(unsigned char c) {
    return c < 0x80 && c != '\r';
}

// The range the second byte of a sequence must lie in, by lead byte (the well-formed byte
// sequences table of the Unicode standard); later bytes are always 80..BF.
struct LeadRule {
    int length;
    unsigned char second_low;
    unsigned char second_high;
};

LeadRule rule_for(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F}; // no surrogates
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F}; // nothing past U+10FFFF
    }
    return {0, 0, 0};
}

DecodedStep replacement(std::size_t consumed, bool open_at_end) {
    return {consumed, {'\xEF', '\xBF', '\xBD'}, 3, open_at_end};
}

} // namespace

std::size_t clean_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i + 16 <= n && block_is_clean(p + i)) {
        i += 16;
    }
    while (i < n && byte_is_clean(static_cast<unsigned char>(p[i]))) {
        ++i;
    }
    return i;
}

DecodedStep decode_step(const char* p, std::size_t n) {
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead == '\r') {
        if (n == 1) {
            return {1, {'\n'}, 1, true};
        }
        return {p[1] == '\n' ? 2u : 1u, {'\n'}, 1, false};
    }
    if (lead < 0x80) {
        return {1, {p[0]}, 1, false};
    }
    const LeadRule rule = rule_for(lead);
    if (rule.length == 0) {
        return replacement(1, false);
    }
    std::size_t i = 1;
    for (; i < static_cast<std::size_t>(rule.length); ++i) {
        if (i == n) {
            return replacement(i, true);
        }
        const auto c = static_cast<unsigned char>(p[i]);
        const unsigned char low = i == 1 ? rule.second_low : 0x80;
        const unsigned char high = i == 1 ? rule.second_high : 0xBF;
        if (c < low || c > high) {
            return replacement(i, false);
        }
    }
    DecodedStep step{i, {}, rule.length, false};
    std::memcpy(step.out, p, i);
    return step;
}

} // namespace pm::mle
