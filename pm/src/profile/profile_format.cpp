// The profile's file: readable text in which every byte of every name and value survives.
#include "profile/profile_format.h"

#include "base/utf8.h"

#include <optional>

namespace pm {

namespace {

// Writes a profile as lines of text and reads such text back into the same names and values.
// format_profile puts out a banner, a header, a bracketed line for each application with its keys
// below, and an end line. parse_profile gives the text to a Parser, which expects that order and
// uses a LineReader for the tokens of a body line. append_quoted and LineReader::quoted must agree
// on the escapes. The first fault ends the reading with an empty profile, a message and the line
// number.
constexpr std::string_view kHeader = "pm-profile 1";
// Its presence shows that the file is whole. It cannot be mistaken for a body line, as those begin
// with a bracket or a quote.
constexpr std::string_view kTrailer = "end";
// Each banner line begins with '#', which the parser skips, so the banner may stand before the
// header.
constexpr std::string_view kBanner =
    "# pm profile. \"...\" is a string (kept with its zero terminator), b\"...\" is bytes.\n"
    "# Escapes: \\\\ \\\" \\n \\r \\t \\0 \\xHH.\n";

constexpr char kHex[] = "0123456789ABCDEF";

// Whether a decoded character may stand as itself: printable, and not one that an editor
// would take for a line break.
bool prints_as_itself(const utf8::Decoded& d) {
    if (d.validity != utf8::Validity::Valid || d.length == 1)
        return false;
    // The code points from 0x80 to 0x9F are control characters, and 0x2028 and 0x2029 are the line
    // and paragraph separators.
    return d.code_point >= 0xA0 && d.code_point != 0x2028 && d.code_point != 0x2029;
}

void append_quoted(std::string& out, std::string_view bytes) {
    out += '"';
    while (!bytes.empty()) {
        const unsigned char c = static_cast<unsigned char>(bytes.front());
        // A printable multi-byte character is copied whole. Otherwise just its first byte is
        // escaped and decoding starts again at the next one, so bytes that are not valid UTF-8
        // survive too: a lone 0xFF becomes \xFF.
        if (c >= 0x80) {
            const utf8::Decoded d = utf8::decode(bytes);
            if (prints_as_itself(d)) {
                out.append(bytes.substr(0, d.length));
                bytes.remove_prefix(d.length);
                continue;
            }
        }
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                out += "\\x";
                // The high four bits come first, so byte 0x1B is written as \x1B.
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
        bytes.remove_prefix(1);
    }
    out += '"';
}

void append_value(std::string& out, const std::string& value) {
    // The last zero decides the form and is left out of the text, since the parser adds it again.
    // A stored "abc" with its zero is written "abc", and without it b"abc"; a single zero byte
    // becomes "" and an empty value b"".
    if (!value.empty() && value.back() == '\0') {
        append_quoted(out, std::string_view(value).substr(0, value.size() - 1));
    } else {
        out += 'b';
        append_quoted(out, value);
    }
}

// Reads one line's tokens; every failure is a message for the caller.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    void skip_space() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
            rest_.remove_prefix(1);
    }
    // A character that does not match stays in place, which lets the caller try another token;
    // body_line relies on this for '[' and 'b'.
    bool take(char c) {
        skip_space();
        if (rest_.empty() || rest_.front() != c)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    bool at_end() {
        skip_space();
        return rest_.empty();
    }
    // A quoted text after optional space; nullopt with error() set when there is none.
    std::optional<std::string> quoted() {
        if (!take('"'))
            return fail("a quoted text was expected");
        std::string out;
        while (!rest_.empty()) {
            const char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the end of the line leaves nothing to escape and is reported as a
            // missing closing quote.
            if (rest_.empty())
                break;
            const char e = rest_.front();
            rest_.remove_prefix(1);
            switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'x': {
                // The size is tested before the index, so a line that ends inside the escape gives
                // -1 instead of a read past its end.
                const int hi = rest_.size() >= 2 ? hex_digit(rest_[0]) : -1;
                const int lo = rest_.size() >= 2 ? hex_digit(rest_[1]) : -1;
                if (hi < 0 || lo < 0)
                    return fail("\\x needs two hex digits");
                // For \x1B this is 1 * 16 + 11 = 27.
                out += static_cast<char>(hi * 16 + lo);
                rest_.remove_prefix(2);
                break;
            }
            default: return fail("unknown escape");
            }
        }
        return fail("the closing quote is missing");
    }
    const std::string& error() const { return error_; }

private:
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    std::nullopt_t fail(const char* message) {
        error_ = message;
        return std::nullopt;
    }

    std::string_view rest_;
    std::string error_;
};

// Reads a whole text and stops at its first fault.
class Parser {
public:
    ParsedProfile run(std::string_view text) {
        enum class Stage { Header, Body, Done } stage = Stage::Header;
        while (!text.empty()) {
            // Skipped lines are counted too, so the number in a message matches what an editor
            // shows.
            ++line_;
            const std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            // A last line without a newline gives npos: substr then takes the rest and all of it
            // is removed, which ends the loop.
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            // Files with CRLF line ends are accepted. No value loses a byte by this, as a carriage
            // return inside quotes is written as an escape.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            // Blank and comment lines are skipped at every stage, even after the end line.
            if (significant(line) == Significance::Ignored)
                continue;
            switch (stage) {
            case Stage::Header:
                // The header and the end line must match exactly; spaces around them are not
                // forgiven.
                if (line != kHeader)
                    return failed("the first line is not \"pm-profile 1\"");
                stage = Stage::Body;
                break;
            case Stage::Body:
                if (line == kTrailer)
                    stage = Stage::Done;
                else if (const std::string e = body_line(line); !e.empty())
                    return failed(e);
                break;
            case Stage::Done: return failed("text after the end line");
            }
        }
        // Empty text, or text of comments alone, also ends up here.
        if (stage != Stage::Done)
            return failed("the end line is missing: the file is cut short");
        return {std::move(data_), {}, line_};
    }

private:
    enum class Significance { Ignored, Significant };

    static Significance significant(std::string_view line) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            return Significance::Ignored;
        return Significance::Significant;
    }

    // An application or key line; returns what is wrong with it, or nothing.
    std::string body_line(std::string_view line) {
        LineReader r(line);
        if (r.take('[')) {
            std::optional<std::string> app = r.quoted();
            if (!app)
                return r.error();
            if (app->empty())
                return "an empty application name";
            if (!r.take(']') || !r.at_end())
                return "an application line ends in \"]\"";
            // Just the name is remembered; the application enters the data with its first key. A
            // line without keys below it therefore leaves no trace, and a repeated application
            // line goes on adding to the same application.
            app_ = std::move(*app);
            return {};
        }
        if (!app_)
            return "a key before any application";
        std::optional<std::string> key = r.quoted();
        if (!key)
            return r.error();
        if (key->empty())
            return "an empty key name";
        if (!r.take('='))
            return "\"=\" was expected after the key";
        const bool bytes = r.take('b');
        std::optional<std::string> value = r.quoted();
        if (!value)
            return r.error();
        if (!r.at_end())
            return "text after the value";
        // put would replace the first value without a word, so a repeated key is treated as
        // damage.
        if (data_.find(*app_, *key))
            return "a key given twice";
        // The terminator that append_value left out is put back, so the value has its stored size
        // again.
        if (!bytes)
            *value += '\0';
        data_.put(*app_, *key, std::move(*value));
        return {};
    }

    // What was read before the fault is dropped, so a caller does not get half a profile.
    ParsedProfile failed(std::string message) { return {ProfileData{}, std::move(message), line_}; }

    ProfileData data_;
    std::optional<std::string> app_;
    std::size_t line_ = 0;
};

} // namespace

std::string format_profile(const ProfileData& data) {
    std::string out(kBanner);
    out += kHeader;
    out += '\n';
    // The maps are ordered, so equal contents give the same text, whatever order they were put in.
    for (const auto& [app, keys] : data.applications()) {
        out += '[';
        append_quoted(out, app);
        out += "]\n";
        for (const auto& [key, value] : keys) {
            append_quoted(out, key);
            out += " = ";
            append_value(out, value);
            out += '\n';
        }
    }
    out += kTrailer;
    out += '\n';
    return out;
}

ParsedProfile parse_profile(std::string_view text) {
    return Parser{}.run(text);
}

} // namespace pm
