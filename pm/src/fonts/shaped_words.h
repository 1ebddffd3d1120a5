// The words a Font has shaped, kept so that an edit reshapes only the word it touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pm::fonts {

class GlyphSource;

// A glyph as the shaper placed it within its word, in whole pixels.
struct ShapedGlyph {
    unsigned index;
    int x_offset;
    int y_offset; // up
    int advance;
    std::size_t cluster; // the first character of its cluster, counted from the word's start
};

// What a word was shaped as: its face, embedding level and script (HarfBuzz's tag).
struct WordKey {
    const GlyphSource* source;
    std::uint8_t level;
    std::uint32_t script;
    std::u32string text;
    friend bool operator==(const WordKey&, const WordKey&) = default;
};

class ShapedWords {
public:
    // Past this many words the cache starts again, so that a long session stays small.
    static constexpr std::size_t kMaxWords = 16 * 1024;

    const std::vector<ShapedGlyph>* find(const WordKey& key) const {
        const auto it = words_.find(key);
        return it == words_.end() ? nullptr : &it->second;
    }
    const std::vector<ShapedGlyph>& add(WordKey key, std::vector<ShapedGlyph> glyphs) {
        if (words_.size() >= kMaxWords)
            words_.clear();
        return words_.emplace(std::move(key), std::move(glyphs)).first->second;
    }

private:
    struct KeyHash {
        std::size_t operator()(const WordKey& k) const {
            return std::hash<std::u32string>()(k.text) ^ std::hash<const void*>()(k.source) ^
                   (std::size_t{k.level} << 40) ^ (std::size_t{k.script} << 8);
        }
    };
    std::unordered_map<WordKey, std::vector<ShapedGlyph>, KeyHash> words_;
};

} // namespace pm::fonts
