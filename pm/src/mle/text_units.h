// Units and small value types shared by the edit control's text store and its users.
#pragma once

#include <cstdint>

namespace pm::mle {

// An insertion point: a count of Unicode code points from the start of the text, in which a
// line end counts as one. PM's API carries it as a 32-bit LONG; the control clamps at its
// boundary, the store itself works in 64 bits so that texts past 2 GiB of positions are fine.
using Ipt = std::int64_t;
// A line number from 0; line n starts after the n-th line end.
using LineIndex = std::int64_t;
// A count of UTF-8 bytes.
using ByteCount = std::int64_t;

enum class CaseMode { Sensitive, Blind };

// Whether an edit may join the open undo step: consecutive typing at the same place becomes
// one step, anything else is a step of its own.
enum class UndoRun { Separate, Typing };

enum class LineEnds { CrLf, Lf };

// What one change did to the text, in the coordinates of the text before it: the positions
// [start, start + removed) were replaced by `inserted` positions. The line figures let a view
// adjust its line tables without scanning: line `first_line` holds `start`, `lines_removed`
// line ends went and `lines_inserted` came.
struct TextChange {
    Ipt start = 0;
    Ipt removed = 0;
    Ipt inserted = 0;
    LineIndex first_line = 0;
    LineIndex lines_removed = 0;
    LineIndex lines_inserted = 0;

    friend bool operator==(const TextChange&, const TextChange&) = default;
};

struct Match {
    Ipt start = 0;
    Ipt length = 0;

    friend bool operator==(const Match&, const Match&) = default;
};

} // namespace pm::mle
