// How a clipboard agent is to treat other programs and our text when it ends.
#pragma once

#include "text_form.h"

#include <chrono>

namespace pm::cliptext {

// What happens to our text when the agent is destroyed while we own the clipboard.
enum class ExitHandoff {
    KeepText, // hand it to a clipboard manager, else to a background keeper process
    DropText, // let it go with us (for tools and tests that must leave nothing behind)
};

struct AgentOptions {
    // How long another program may leave one step of a transfer unanswered before we give up on
    // it; also bounds each step of the hand-off on exit.
    std::chrono::milliseconds timeout{2000};
    ExitHandoff exit_handoff = ExitHandoff::KeepText;
    // The form of other programs' texts in changes and in current_text().
    TextForm text_form = TextForm::AsSent;
};

} // namespace pm::cliptext
