// The form in which the agent hands over another program's clipboard text.
#pragma once

namespace pm::cliptext {

enum class TextForm {
    // The owner's bytes (STRING converted from Latin-1), not validated, NULs kept.
    AsSent,
    // Converted while the chunks come in, so that the text is ready when the last one is:
    // valid UTF-8 (each invalid part U+FFFD), CR LF line ends, each NUL as U+2400.
    CrLf,
};

} // namespace pm::cliptext
