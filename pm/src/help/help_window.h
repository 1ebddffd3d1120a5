// The help window: a frame of its own whose client shows a panel, the contents, the index or
// the search, with a row of buttons above.
#pragma once

#include "core/control_state.h"
#include "help/help_navigator.h"
#include "help/panel_layout.h"
#include "pm/pmtypes.h"

#include <optional>
#include <string>
#include <vector>

namespace pm::help {

struct HelpInstance;

inline constexpr PCSZ kHelpClientClass = "#HelpClient";
// The profile application under which help windows keep their placement, one key per library.
inline constexpr PCSZ kPlacementApp = "PMHELP";

enum class Button : std::uint8_t { Contents, Index, Search, Back, Forward };
inline constexpr int kButtonCount = 5;
// The window id of the first button (WC_BUTTON children of the client); the others follow in
// Button order.
inline constexpr USHORT kFirstButtonId = 1;
// The window ids of the input row's label (WC_STATIC) and field (WC_ENTRYFIELD).
inline constexpr USHORT kInputLabelId = 10;
inline constexpr USHORT kInputFieldId = 11;
// The window id of the list views' list box.
inline constexpr USHORT kListId = 12;

// The client's state, on the client window.
struct HelpWindow : ControlState {
    explicit HelpWindow(HWND instance_window, const HelpLibrary& library)
        : instance(instance_window), nav(library) {}

    HWND instance;      // the help instance this window belongs to (it outlives the window)
    HelpNavigator nav;  // the view, history, focus, type-ahead and search
    PanelLayout layout; // the current panel laid out for `laid_out_width`
    Place laid_out{};   // the place `layout` belongs to
    int laid_out_width = -1;
    int scroll = 0;              // pixels of the body scrolled off its top
    int toolbar_height = 0;      // of the row of buttons, from their font (layout_toolbar)
    int input_row_height = 0;    // of the input row, from its font (layout_input_row)
    View row_view = View::Panel; // the view the input row was last made ready for
    PFNWP field_proc = nullptr;  // the entry field's own procedure, which input_field_proc calls
    std::vector<std::string> listed; // the lines the list box holds
    // The frame's scroll bar, which scrolls a panel; a list view takes it off the frame (to the
    // object window) and shows only its list box's bar. The client destroys it if it is off.
    HWND frame_bar = NULLHANDLE;
};

MRESULT EXPENTRY help_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The client's state, or nullptr.
HelpWindow* help_window(HWND client);

// --- drawing and geometry (help_paint.cpp) ---------------------------------------------------

// Lays the current panel out again when the place or the width changed.
void ensure_layout(HWND client, HelpWindow& w);
// Where the body starts, y up from the client's bottom: below the buttons and the input row.
int body_top(HWND client, const HelpWindow& w);
// The height of the body's whole content, and of one list line.
int content_height(HWND client, HelpWindow& w);
int list_line_height(HWND client);
// The target under a client point, or -1.
int target_at(HWND client, HelpWindow& w, POINTL pt);
// The top and bottom (content coordinates, y down) of a target, for scrolling it into view.
std::pair<int, int> target_extent(HWND client, HelpWindow& w, int target);
void paint_help(HWND client, HelpWindow& w);

// --- the row of buttons (help_toolbar.cpp) -------------------------------------------------

void create_toolbar(HWND client);
// Places the buttons along the client's top edge, sized from their font; sets toolbar_height.
void layout_toolbar(HWND client, HelpWindow& w);
// Enables the buttons that work now and shows the one of the list view shown pressed in.
void update_toolbar(HWND client, const HelpWindow& w);
HWND button_window(HWND client, Button b);
// The button a WM_COMMAND's id names, if any.
std::optional<Button> button_of(USHORT id);

// --- the input row of the index and the search (help_input_row.cpp) -------------------------

void create_input_row(HWND client, HelpWindow& w);
// Places the label and the field below the buttons, sized from their font; sets
// input_row_height.
void layout_input_row(HWND client, HelpWindow& w);
// Shows the row in the index and search views, with the typed text of the view just entered.
void update_input_row(HWND client, HelpWindow& w);
// EN_CHANGE of the field: the navigator takes the text (the index refuses a letter that no
// term continues with, and the field gets its prefix back).
void on_input_changed(HWND client, HelpWindow& w);
HWND input_field(HWND client);

// --- the list views' list box (help_list.cpp) --------------------------------------------

void create_list(HWND client);
// Shows the list in the contents, the index and the search (below the buttons and the input
// row) while they have lines, holding the targets with the focused one selected.
void update_list(HWND client, HelpWindow& w);
// LN_SELECT moves the navigator's focus; LN_ENTER (Enter, a double click) follows the line.
void on_list_notify(HWND client, HelpWindow& w, USHORT code);
HWND list_window(HWND client);

// --- behaviour (help_window.cpp) -------------------------------------------------------------

// Where the keyboard focus belongs in the view shown: the input row's field in the index and
// the search, else the client.
HWND keyboard_home(HWND client, const HelpWindow& w);
// After any change of place or focus: layout, scroll bar, title, redraw.
void refresh(HWND client, HelpWindow& w, bool to_top);
void press_button(HWND client, HelpWindow& w, Button b);
void scroll_to(HWND client, HelpWindow& w, int pixels);
// Pixels per scroll bar position: 1, or more for content whose scroll range would not fit the
// bar's 16-bit positions.
int scroll_unit(HWND client, HelpWindow& w);

// --- input (help_input.cpp) ------------------------------------------------------------------

MRESULT help_on_char(HWND client, HelpWindow& w, MPARAM mp1, MPARAM mp2);
// A double click's second press counts for the buttons (pressed twice) but not for links and
// lines, which the first press has already left behind.
enum class Click : std::uint8_t { Single, Double };
MRESULT help_on_click(HWND client, HelpWindow& w, MPARAM mp1, Click click);
MRESULT help_on_vscroll(HWND client, HelpWindow& w, MPARAM mp2);
MRESULT help_on_wheel(HWND client, HelpWindow& w, MPARAM mp2);

} // namespace pm::help
