// The text of help on using help, in the help library format, and its one reading.
#include "help/using_help.h"

#include "help/library_reader.h"

#include <cstdio>
#include <cstdlib>

namespace pm::help {

namespace {

// Holds the built-in help on using help as library source and hands it out as a parsed
// HelpLibrary. The text goes through read_help_library like any other library, so the strict rules
// apply to edits here: links and contents lines must name panels in this text, and '.end' must
// close it. The header has to follow the opening parenthesis directly, because it is compared with
// the first line.
constexpr const char* kSource = R"(.corvane-help 1
.title Using help

.panel 1 Using help
.index help, using
.index using help
The help window shows one help panel at a time. A panel is a page of text about one part of
the program: what a window is for, what a command does, which keys do what.
.h Getting around
- *Links* are underlined in blue. Click one, or press Tab until it is framed and then Enter,
  to see the panel it names.
- *Back* returns to the panel you saw before; *Forward* goes there again.
- *Contents* lists every panel by subject, the larger subjects first, with the parts of a
  subject indented under it.
- *Index* lists the words the panels are about, in alphabetical order. Type the first letters
  of a word to jump to it.
- *Search* finds every panel that holds the words you type, whatever their letter case.
.h Help from the program
- F1 shows help for what you are working with: the highlighted menu item, the dialog you are
  in, or the window.
- A dialog's Help button shows the help for that dialog.
- The Help menu offers the index, the contents, general help for the window and this panel.
See {2 the keys of the help window} for the keyboard.

.panel 2 Keys of the help window
.index keys, help window
- Tab and Shift+Tab: the next or previous link or line.
- Enter: show the panel of the framed link or line.
- Backspace or Alt+Left: Back. Alt+Right: Forward.
- Alt+C: Contents. Alt+I: Index. Alt+S: Search.
- Up and Down: the previous or next line of a list; in a panel they scroll.
- Page Up, Page Down, Home and End scroll the panel.
- Esc closes the help window.
Back to {1 Using help}.

.contents
1
  2
.end
)";

} // namespace

const HelpLibrary& using_help_library() {
    // A local static is initialised once, on the first call, even with several threads. Later
    // calls return the same object, so the reference stays good until the program's statics are
    // destroyed.
    static const HelpLibrary library = [] {
        ReadOutcome read = read_help_library(kSource);
        if (!read.library) {
            // The text is part of pm; a fault in it is a fault of the build.
            std::fprintf(stderr, "pm help: using-help text, line %zu: %s\n", read.line,
                         read.reason.c_str());
            std::abort();
        }
        // Moves the library out of the outcome, which is about to go away, instead of copying its
        // panels.
        return std::move(*read.library);
    }();
    return library;
}

} // namespace pm::help
