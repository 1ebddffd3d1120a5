// UTF-8 validation, repair and line-end conversion: sixteen bytes at a time past the bytes that
// need no change.
#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <algorithm>
#include <cstring>

namespace pm::utf8 {
namespace {

// What normalize puts, each padded to the 4 bytes that Output::put copies.
struct Piece {
    unsigned char bytes[4];
    std::size_t size;
};
constexpr Piece kReplacementUtf8{{0xEF, 0xBF, 0xBD}, 3};
constexpr Piece kNulSymbolUtf8{{0xE2, 0x90, 0x80}, 3};
constexpr Piece kCrLf{{'\r', '\n'}, 2};
constexpr Piece kLf{{'\n'}, 1};

} // namespace

// The result of normalize, gathered in a block small enough to stay in the cache and appended to
// the text a block at a time: std::string::append costs more than the copy itself for the short
// runs between line ends, and sizing the text up front would write all of it one extra time.
class Normalizer::Output {
public:
    Output(std::size_t expected, const Piece& eol, std::string room)
        : eol_(eol), text_(std::move(room)) {
        text_.clear();
        text_.reserve(expected);
    }

    const Piece& eol() const { return eol_; }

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

    const Piece& eol_;
    std::string text_;
    std::size_t used_ = 0; // always below kBlock between calls
    unsigned char block_[kBlock + std::max<std::size_t>(16, kMaxPut)];
};

namespace {

// Converts the whole of `text`, for one set of conversions known when compiled: CR and LF when
// line ends are converted, NUL when NULs are. A text that ends inside a CR LF or a character is
// taken as it stands: the Normalizer holds such an end back for the next piece.
template <RunStops kStops>
void convert(Normalizer::Output& out, std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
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
                if (const std::size_t usual = n - i >= 4 ? usual_sequence_length(p + i) : 0) {
                    out.put(p + i, usual);
                    i += usual;
                    continue;
                }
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
            out.put(out.eol().bytes, out.eol().size);
            i += (c == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        } else if (kStops.nul && c == 0) {
            out.put(kNulSymbolUtf8.bytes, kNulSymbolUtf8.size);
            ++i;
        }
        // Otherwise the block filled up in front of a byte that needs no change: copied next.
    }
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

Normalizer::Normalizer(LineEnd line_end, NulByte nul, std::size_t expected_bytes, std::string room)
    // Room for a CR before one byte in sixteen, which covers the usual text without regrowing;
    // a reserve that is not written costs no memory.
    : out_(std::make_unique<Output>(expected_bytes +
                                        (line_end == LineEnd::CrLf ? expected_bytes / 16 : 0),
                                    line_end == LineEnd::CrLf ? kCrLf : kLf, std::move(room))),
      holds_cr_(line_end != LineEnd::Keep) {
    const bool symbol = nul == NulByte::Symbol;
    if (line_end == LineEnd::Keep)
        convert_ = symbol ? convert<RunStops{.nul = true}> : convert<RunStops{}>;
    else
        convert_ = symbol ? convert<RunStops{.cr = true, .lf = true, .nul = true}>
                          : convert<RunStops{.cr = true, .lf = true}>;
}

Normalizer::~Normalizer() = default;
Normalizer::Normalizer(Normalizer&&) noexcept = default;
Normalizer& Normalizer::operator=(Normalizer&&) noexcept = default;

void Normalizer::add(std::string_view piece) {
    if (piece.empty())
        return;
    if (held_size_ > 0) {
        piece.remove_prefix(finish_held(piece));
        if (piece.empty())
            return;
    }
    const std::size_t open = open_tail(piece);
    convert_(*out_, piece.substr(0, piece.size() - open));
    std::memcpy(held_.data(), piece.data() + piece.size() - open, open);
    held_size_ = open;
}

std::size_t Normalizer::finish_held(std::string_view piece) {
    // The unit that the held bytes begin ends within the next 3 bytes: a sequence is at most 4
    // long, and what is held is at least 1.
    std::array<char, 8> joined{};
    const std::size_t taken = std::min(piece.size(), std::size_t{3});
    std::memcpy(joined.data(), held_.data(), held_size_);
    std::memcpy(joined.data() + held_size_, piece.data(), taken);
    const std::string_view unit(joined.data(), held_size_ + taken);
    std::size_t length = 1;
    if (unit[0] == '\r') {
        length = unit.size() > 1 && unit[1] == '\n' ? 2 : 1;
    } else {
        const Decoded d = decode(unit);
        if (is_cut_short(unit, d)) {
            // Still unfinished: every byte of the piece was needed, and more may come.
            std::memcpy(held_.data(), unit.data(), unit.size());
            held_size_ = unit.size();
            return piece.size();
        }
        length = d.length;
    }
    convert_(*out_, unit.substr(0, length));
    const std::size_t from_piece = length - held_size_;
    held_size_ = 0;
    return from_piece;
}

std::size_t Normalizer::open_tail(std::string_view piece) const {
    const std::size_t n = piece.size();
    if (holds_cr_ && piece.back() == '\r')
        return 1;
    // Every byte that is not a continuation byte starts a unit of its own, so an unfinished
    // sequence at the end starts at the last such byte, within the last three.
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, n); ++k) {
        if (!is_continuation(static_cast<unsigned char>(piece[n - k]))) {
            const std::string_view tail = piece.substr(n - k);
            return is_cut_short(tail, decode(tail)) ? k : 0;
        }
    }
    return 0;
}

std::string Normalizer::take() && {
    convert_(*out_, std::string_view(held_.data(), held_size_));
    held_size_ = 0;
    return std::move(*out_).take();
}

std::string normalize(std::string_view text, LineEnd line_end, NulByte nul) {
    Normalizer normalizer(line_end, nul, text.size());
    normalizer.add(text);
    return std::move(normalizer).take();
}

} // namespace pm::utf8
