// UTF-8 validation, repair and line-end conversion: sixteen bytes at a time past the bytes that
// need no change.
#include "base/large_text.h"
#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <algorithm>
#include <cstring>

namespace pm::utf8 {
namespace {

// The result of normalize, gathered in a block small enough to stay in the cache and appended to
// the text a block at a time: std::string::append costs more than the copy itself for the short
// runs between line ends, and sizing the text up front would write all of it one extra time.
class Output {
public:
    explicit Output(std::size_t expected) : text_(reserve_large_text(expected)) {}

    // Copies the plain run at p[i, end) into the block and returns where it ends; stops early,
    // on a byte that needs no change, when the block is full.
    template <RunStops kStops>
    std::size_t copy_plain(const char* p, std::size_t i, std::size_t end) {
        const std::size_t stop =
            i + plain_run<kStops>(p + i, std::min(end, i + (kBlock - used_)) - i,
                                  reinterpret_cast<char*>(block_ + used_));
        used_ += stop - i;
        flush_if_full();
        return stop;
    }
    // Puts the first `size` (at most 4) of the 4 bytes at `bytes`: a copy of a fixed size costs
    // far less than one sized to the byte.
    void put(const unsigned char* bytes, std::size_t size) {
        std::memcpy(block_ + used_, bytes, kMaxPut);
        used_ += size;
        flush_if_full();
    }
    std::string take() && {
        flush();
        return std::move(text_);
    }

private:
    static constexpr std::size_t kBlock = 16384;
    static constexpr std::size_t kMaxPut = 4;

    void flush_if_full() {
        if (used_ >= kBlock)
            flush();
    }
    void flush() {
        text_.append(reinterpret_cast<const char*>(block_), used_);
        used_ = 0;
    }

    std::string text_;
    std::size_t used_ = 0; // always below kBlock between calls
    unsigned char block_[kBlock + std::max<std::size_t>(16, kMaxPut)];
};

// What normalize puts, each padded to the 4 bytes that Output::put copies.
struct Piece {
    unsigned char bytes[4];
    std::size_t size;
};
constexpr Piece kReplacementUtf8{{0xEF, 0xBF, 0xBD}, 3};
constexpr Piece kNulSymbolUtf8{{0xE2, 0x90, 0x80}, 3};
constexpr Piece kCrLf{{'\r', '\n'}, 2};
constexpr Piece kLf{{'\n'}, 1};

// normalize for one set of conversions, known when compiled: CR and LF when line ends are
// converted, NUL when NULs are.
template <RunStops kStops>
std::string normalize_with(std::string_view text, const Piece& eol) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Room for a CR before one byte in sixteen, which covers the usual text without regrowing;
    // a reserve that is not written costs no memory.
    Output out(n + (eol.size == 2 ? n / 16 : 0));
    std::size_t i = 0;
    while (i < n) {
        i = out.copy_plain<kStops>(text.data(), i, n);
        if (i == n)
            break;
        const unsigned char c = p[i];
        if (c >= 0x80) {
            // Multi-byte characters come in runs (the words of a script): taken one after
            // another here instead of going back to the scan for each.
            do {
                const Decoded d = decode_at(p + i, n - i);
                if (d.validity == Validity::Invalid) {
                    out.put(kReplacementUtf8.bytes, kReplacementUtf8.size);
                } else if (n - i >= 4) {
                    out.put(p + i, d.length);
                } else {
                    Piece last{};
                    std::memcpy(last.bytes, p + i, d.length);
                    out.put(last.bytes, d.length);
                }
                i += d.length;
            } while (i < n && p[i] >= 0x80);
        } else if (kStops.cr && (c == '\r' || c == '\n')) {
            out.put(eol.bytes, eol.size);
            i += (c == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        } else if (kStops.nul && c == 0) {
            out.put(kNulSymbolUtf8.bytes, kNulSymbolUtf8.size);
            ++i;
        }
        // Otherwise the block filled up in front of a byte that needs no change: copied next.
    }
    return std::move(out).take();
}

} // namespace

bool is_valid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    constexpr RunStops kAscii{};
    for (std::size_t i = plain_run<kAscii>(text.data(), n); i < n;
         i += plain_run<kAscii>(text.data() + i, n - i)) {
        const Decoded d = decode_at(p + i, n - i);
        if (d.validity == Validity::Invalid)
            return false;
        i += d.length;
    }
    return true;
}

std::string normalize(std::string_view text, LineEnd line_end, NulByte nul) {
    const Piece& eol = line_end == LineEnd::CrLf ? kCrLf : kLf;
    const bool symbol = nul == NulByte::Symbol;
    if (line_end == LineEnd::Keep)
        return symbol ? normalize_with<RunStops{.nul = true}>(text, eol)
                      : normalize_with<RunStops{}>(text, eol);
    return symbol ? normalize_with<RunStops{.cr = true, .lf = true, .nul = true}>(text, eol)
                  : normalize_with<RunStops{.cr = true, .lf = true}>(text, eol);
}

} // namespace pm::utf8
