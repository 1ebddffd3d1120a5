// CharReader: code points of the store's text read from a chunk cursor.
#include "mle/char_reader.h"

#include "base/utf8.h"

namespace pm::mle {

// Walks the text chunk by chunk, keeping a byte offset into the current chunk and a character
// position beside it. Construction and each successful advance() end in settle(), so between calls
// either the offset is inside the chunk or at_end_ is set. peek(), bytes() and advance() test
// at_end_ before they index the chunk.
CharReader::CharReader(const TextStore& store, Ipt at)
    : cursor_(store.tree(), store.tree().at_ipt(at).byte) {
    const Location where = store.tree().at_ipt(at);
    ipt_ = where.ipt;
    chunk_ = cursor_.chunk();
    offset_ = static_cast<std::size_t>(where.byte - cursor_.start().bytes);
    settle();
}

void CharReader::settle() {
    // A loop, not a single test, so that empty chunks are passed over too.
    while (offset_ >= chunk_.size()) {
        if (!cursor_.next()) {
            at_end_ = true;
            return;
        }
        chunk_ = cursor_.chunk();
        offset_ = 0;
    }
    at_end_ = false;
}

std::optional<char32_t> CharReader::peek() const {
    if (at_end_)
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(chunk_[offset_]);
    if (lead < 0x80)
        return char32_t{lead};
    return utf8::decode(chunk_.substr(offset_)).code_point;
}

std::string_view CharReader::bytes() const {
    if (at_end_)
        return {};
    const auto lead = static_cast<unsigned char>(chunk_[offset_]);
    return chunk_.substr(offset_, utf8::sequence_length(lead));
}

bool CharReader::advance() {
    if (at_end_)
        return false;
    // The two counts move differently: a three-byte character adds 3 to offset_ but 1 to ipt_.
    offset_ += utf8::sequence_length(static_cast<unsigned char>(chunk_[offset_]));
    ++ipt_;
    settle();
    return true;
}

bool is_word_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\u00A0' || c == U'\u3000';
}

} // namespace pm::mle
