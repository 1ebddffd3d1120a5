// Editing operations shared by the keyboard, the mouse and the messages: every change of the
// text or the selection goes through these, so that limits, notifications and the view follow.
#pragma once

#include "mle/mle_state.h"

#include <string_view>

namespace pm::mle {

// Whether the view scrolls to show the cursor afterwards.
enum class Reveal { No, Yes };

// Clamps both ends to the text and draws the rows whose look changes.
void set_selection(MleState& s, Ipt anchor, Ipt cursor, Reveal reveal = Reveal::Yes);

// Replaces the selection with `bytes` (any line ends, any bytes), leaving the cursor behind
// them with nothing selected. Refused with MLN_OVERFLOW when the text limit would be passed.
// Returns the characters inserted.
Ipt replace_selection(MleState& s, std::string_view bytes, UndoRun run = UndoRun::Separate);
// Replaces [from, to) (clamped, in either order) and puts the cursor behind the new text.
Ipt replace_range(MleState& s, Ipt from, Ipt to, std::string_view bytes,
                  UndoRun run = UndoRun::Separate);
// Deletes [from, to) (clamped); the cursor goes to `from`. Returns the characters deleted.
Ipt delete_range(MleState& s, Ipt from, Ipt to, UndoRun run = UndoRun::Separate);
// Replaces the whole text; nothing to undo is left, as after WinSetWindowText in PM.
void set_text(MleState& s, std::string_view bytes);

enum class HistoryStep { Undo, Redo };
// False when there was nothing to undo (redo).
bool step_history(MleState& s, HistoryStep step);

// Sends MLN_CHANGE when the text changed since the last call, and brings the view up to date.
void finish_edit(MleState& s, Reveal reveal = Reveal::Yes);

// WM_CONTROL to the owner: mp1 = MPFROM2SHORT(id, code).
MRESULT notify_owner(MleState& s, USHORT code, MPARAM mp2);

} // namespace pm::mle
